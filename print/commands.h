#pragma once
// The commands that write to the printer.
#include "core/commands.h"

namespace print {

// F3: the text, or the marked block, byte for byte.
core::Outcome printCommand();
// Alt-F3: one form feed, to eject the page.
core::Outcome formFeedCommand();

}  // namespace print
