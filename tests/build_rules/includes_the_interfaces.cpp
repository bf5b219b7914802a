// Editor code that reaches the PC through the interfaces: compiles.
#include "platform/machine.h"
#include "core/editor_state.h"
