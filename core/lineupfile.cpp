#include "core/lineupfile.h"
