#include "model/AuthorTable.h"
