// Editor code that reaches for the simulated PC directly: must not compile.
#include "platform/pc/pc.h"
