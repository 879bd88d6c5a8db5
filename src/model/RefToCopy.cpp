#include "model/RecCite.h"
