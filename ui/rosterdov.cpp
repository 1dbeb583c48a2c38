#include "ui/rosterdov.h"
