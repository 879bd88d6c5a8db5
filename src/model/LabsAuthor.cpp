#include "model/LabsAuthor.h"
