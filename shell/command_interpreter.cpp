#include "shell/command_interpreter.h"

#include "core/editor_state.h"

namespace shell {

std::string interpreterName() {
    const platform::DosPrograms& programs = core::machine().programs;
    // An empty value names no program: the next in line is asked instead.
    for (const char* variable : {"COMSPEC", "SHELL"}) {
        const auto value = programs.environmentValue(variable);
        if (value && !value->empty()) return *value;
    }
    return FALLBACK_INTERPRETER;
}

void runCommandInterpreter() {
    core::machine().programs.execute(interpreterName(), {INSIDE_MARK});
}

}  // namespace shell
