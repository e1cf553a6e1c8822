#include "LumoTest.h"
