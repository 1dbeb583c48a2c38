#include "core/sheet.h"
