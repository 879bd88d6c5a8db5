#include "support/MemIniFile.h"
