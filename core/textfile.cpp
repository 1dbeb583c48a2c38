#include "core/textfile.h"
