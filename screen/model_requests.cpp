/*
 * Connects core's display requests to the screen's routines, matched by position in the braces.
 */
#include "screen/model_requests.h"

#include "core/display.h"
#include "screen/function_key_bar.h"
#include "screen/window_draw.h"

namespace screen {

void serveModelRequests() {
    core::installDisplay({showWorking, redrawWindow, redrawFromCursorLine, drawFunctionKeyBar});
}

}  // namespace screen
