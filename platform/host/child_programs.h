#pragma once
// Child programs run by the host: forked and executed in a process group of their own that
// holds the terminal's foreground, so that Ctrl-C, Ctrl-Z and Ctrl-\ struck for the child
// reach the child and not the editor waiting for it.
#include <optional>
#include <string>
#include <vector>

#include "platform/concrete_only.h"
#include "platform/dos_programs.h"
#include "platform/terminal_handover.h"

namespace platform::host {

class HostDosPrograms final : public DosPrograms {
public:
    // terminal: the descriptor of the controlling terminal whose foreground the child gets,
    // or -1 when the editor has none.
    explicit HostDosPrograms(int terminal = -1) : terminal_(terminal) {}
    // The frontend that gives the terminal up around each child; none: nothing to hand over.
    void attach(TerminalHandover* handover) { handover_ = handover; }

    std::optional<std::string> environmentValue(const std::string& name) const override;
    bool execute(const std::string& program, const std::vector<std::string>& added) override;

private:
    int terminal_;
    TerminalHandover* handover_ = nullptr;
};

// The environment a child gets: each of `current` ("NAME=value") but those that `added`
// gives anew, then `added`.
std::vector<std::string> childEnvironment(const char* const* current,
                                          const std::vector<std::string>& added);

// Where a program name leads: a name with a '/' as it stands, a bare name looked for in
// the directories of `path` as a shell would; nothing when no executable file is found.
std::optional<std::string> findProgram(const std::string& name, const char* path);

}  // namespace platform::host
