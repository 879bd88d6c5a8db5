#include "support/Shell.h"
