#include "model/DMArrRef.h"
