#include "support/IniFiles.h"
