#include "forms/xFWUrl0.h"
