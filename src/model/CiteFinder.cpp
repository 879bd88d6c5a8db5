#include "model/CiteFinder.h"
