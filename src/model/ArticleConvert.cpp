#include "model/ArticleConvert.h"
