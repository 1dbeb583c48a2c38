#include "ui/dov2017_2.h"
