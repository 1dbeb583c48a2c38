#include "core/intconv.h"
