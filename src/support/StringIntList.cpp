#include "support/StringIntList.h"
