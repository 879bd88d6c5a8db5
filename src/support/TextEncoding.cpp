#include "support/TextEncoding.h"
