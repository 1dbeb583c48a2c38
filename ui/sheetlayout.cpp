#include "ui/sheetlayout.h"
