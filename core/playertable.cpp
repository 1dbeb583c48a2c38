#include "core/playertable.h"
