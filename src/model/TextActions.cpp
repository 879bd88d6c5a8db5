#include "model/TextActions.h"
