#include "model/TemplateSet.h"
