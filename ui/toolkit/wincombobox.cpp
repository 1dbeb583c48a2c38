#include "ui/toolkit/wincombobox.h"
