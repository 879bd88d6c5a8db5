#include "created/xFEdiMemoS.h"
