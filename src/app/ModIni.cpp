#include "app/ModIni.h"
