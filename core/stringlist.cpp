#include "core/stringlist.h"
