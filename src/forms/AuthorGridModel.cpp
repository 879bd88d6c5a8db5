#include "forms/AuthorGridModel.h"
