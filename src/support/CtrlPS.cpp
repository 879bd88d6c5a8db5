#include "support/CtrlPS.h"
