#include "support/Messages.h"
