#include "support/IACheckBox.h"
