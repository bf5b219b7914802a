#pragma once
// Which program the DOS command runs, and running it.
#include <string>

namespace shell {

// The environment variable a child finds set, so that it can tell it runs inside VEK.
inline constexpr const char* INSIDE_MARK = "VEK_SHELL=1";
inline constexpr const char* FALLBACK_INTERPRETER = "/bin/sh";

// COMSPEC when it names something, else SHELL, else the system's own shell.
std::string interpreterName();

// Runs the interpreter with the editor's environment (and INSIDE_MARK), no arguments,
// and returns when it ends. Whether it could be started is not looked at: one that
// cannot simply returns at once.
void runCommandInterpreter();

}  // namespace shell
