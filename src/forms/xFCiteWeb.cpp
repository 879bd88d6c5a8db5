#include "forms/xFCiteWeb.h"
