#include "support/CtrlLayout.h"
