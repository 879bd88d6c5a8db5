#include "support/UnicodeTables.h"
