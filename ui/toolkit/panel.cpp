#include "ui/toolkit/panel.h"
