#include "app/FrameTryWindow.h"
