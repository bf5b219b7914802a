#pragma once
// The texts that would be lost when the editor is ended from outside (a hang-up, SIGTERM,
// the terminal gone): each modified one written to a file of its own, asking nothing.
#include <string>
#include <vector>

namespace files {

inline constexpr const char* EMERGENCY_ENDING = ".SAV";

// Each modified text to NAME.SAV beside its file (NAME.1.SAV, … when that is taken); where
// that directory cannot be written, and for a text without a name, to the current
// directory, else the home directory. Asks nothing and waits for nothing: one line per
// text, for standard error once the terminal is given back.
std::vector<std::string> writeEmergencyFiles();

}  // namespace files
