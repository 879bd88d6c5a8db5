#include "support/StrUtil0.h"
