#include "forms/EdiTAmp.h"
