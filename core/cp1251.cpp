#include "core/cp1251.h"
