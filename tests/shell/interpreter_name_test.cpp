// Which interpreter Alt-F5 starts: COMSPEC when it names one, else SHELL, else /bin/sh.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/command_interpreter.h"
#include "tests/host/environment_variable.h"
#include "tests/headless/headless.h"

namespace {

using Variable = hosttest::EnvironmentVariable;

TEST(InterpreterName, ComspecBeforeShellBeforeTheSystemShell) {
    const struct {
        std::optional<std::string> comspec, shell;
        std::string expected;
    } cases[] = {
        {"/opt/cmd", "/bin/bash", "/opt/cmd"},
        {std::nullopt, "/bin/bash", "/bin/bash"},
        {"", "/bin/bash", "/bin/bash"},  // an empty value names nothing
        {std::nullopt, std::nullopt, "/bin/sh"},
        {"", "", "/bin/sh"},
    };
    headless::Headless h;
    h.start();  // attaches the machine the name is asked of
    for (const auto& c : cases) {
        const Variable comspec("COMSPEC", c.comspec);
        const Variable shell("SHELL", c.shell);
        EXPECT_EQ(shell::interpreterName(), c.expected)
            << c.comspec.value_or("(unset)") << " / " << c.shell.value_or("(unset)");
    }
}

}  // namespace
