#include "model/AuthorsValid.h"
