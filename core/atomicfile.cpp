#include "core/atomicfile.h"
