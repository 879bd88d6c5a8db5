#include "support/AppFolders.h"
