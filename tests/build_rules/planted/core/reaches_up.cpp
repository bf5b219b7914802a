// A model file that reaches up into the screen: the layer check must refuse it.
#include "core/editor_state.h"
#include "screen/video.h"
