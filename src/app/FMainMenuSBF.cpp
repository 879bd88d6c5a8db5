#include "app/FMainMenuSBF.h"
