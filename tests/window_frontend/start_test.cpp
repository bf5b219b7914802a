// vek --window where no window can be opened: one line on standard error and status 1,
// before anything else; and without a terminal, since the window needs none.
#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>

#include "tests/terminal/tmux_session.h"

namespace {

using terminal_test::lines;
using terminal_test::shellOutput;

struct Outcome {
    int status;
    std::string err;
};

Outcome run(const std::string& env) {
    const std::string out = shellOutput("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY " + env + " " +
                                        VEK_BINARY + " --window /nonexistent/file </dev/null 2>&1 >/dev/null;"
                                        " echo status=$?");
    const auto at = out.rfind("status=");
    return {std::stoi(out.substr(at + 7)), out.substr(0, at)};
}

TEST(WindowStart, WithoutADisplayItSaysSoInOneLineAndEndsWithStatusOne) {
    const struct {
        const char* name;
        const char* env;
    } cases[] = {
        {"no display named", ""},
        {"empty names", "DISPLAY= WAYLAND_DISPLAY="},
        {"a display nobody serves", "DISPLAY=:97"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.env);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(lines(r.err).size(), 1u) << c.name << ": " << r.err;
        EXPECT_EQ(r.err.rfind("vek: ", 0), 0u) << c.name << ": " << r.err;
        EXPECT_EQ(r.err.find("terminal"), std::string::npos) << "no terminal is needed: " << r.err;
    }
}

}  // namespace
