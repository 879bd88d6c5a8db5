#include "support/MessageForm.h"
