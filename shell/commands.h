#pragma once
// The command that lends the terminal to the user's command interpreter.
#include "core/commands.h"

namespace shell {

// Alt-F5: the interpreter over the editor's screen, the editor back when it ends.
core::Outcome dosShellCommand();

}  // namespace shell
