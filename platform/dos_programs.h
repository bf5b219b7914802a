#pragma once
// Running a child program, as DOS's load-and-execute did for the editor: the program gets
// the editor's environment and the terminal, and the editor waits until it ends.
#include <optional>
#include <string>
#include <vector>

namespace platform {

class DosPrograms {
public:
    virtual ~DosPrograms() = default;
    // The value of one of the editor's environment variables; nothing when it is not set.
    virtual std::optional<std::string> environmentValue(const std::string& name) const = 0;
    // Runs the program with no arguments and the editor's environment, with `added`
    // ("NAME=value" entries) put in place of any of the same names; the terminal is the
    // program's until it ends. False when it could not be started at all.
    virtual bool execute(const std::string& program, const std::vector<std::string>& added) = 0;
};

}  // namespace platform
