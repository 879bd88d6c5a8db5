#include "support/HlpIniFLoadSave.h"
