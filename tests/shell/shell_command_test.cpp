// Alt-F5 in the split view: after the interpreter both windows, both status lines and the
// bar are drawn again as they were, and neither text nor its modified flag has changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "core/editor_state.h"
#include "screen/windows.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"
#include "tests/host/environment_variable.h"

namespace {

using headless::Headless;

std::string lines(int n, const std::string& word) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += word + " " + std::to_string(i) + "\r\n";
    return s;
}

TEST(ShellCommand, TheSplitViewComesBackWholeWithBothTextsAsTheyWere) {
    filetest::ScratchDir dir;
    const std::string interpreter = dir / "interpreter";
    filetest::writeFile(interpreter, "#!/bin/sh\necho ran > " + (dir / "ran") + "\n");
    ::chmod(interpreter.c_str(), 0755);
    const hosttest::EnvironmentVariable comspec("COMSPEC", interpreter);
    Headless h;
    h.start();
    core::ed().splitRow = 12;
    screen::relayoutWindows();
    h.setText(lines(30, "lower"));
    h.keys("C-F7").run();  // the other file's turn
    h.setText(lines(30, "upper"));
    h.type("x").keys("C-F7");  // the upper text modified, the lower one active again
    std::string before[25];
    h.then([&] {
        for (int r = 0; r < 25; ++r) before[r] = h.row(r);
    });
    h.keys("A-F5").then([&] {
        EXPECT_EQ(filetest::readFile(dir / "ran"), "ran\n");
        for (int r = 0; r < 25; ++r) EXPECT_EQ(h.row(r), before[r]) << "row " << r;
    });
    h.run();
    EXPECT_EQ(h.text(), lines(30, "lower"));
    EXPECT_FALSE(core::slot().redrawFlags & core::redraw::MODIFIED);
    EXPECT_TRUE(core::ed().other.redrawFlags & core::redraw::MODIFIED);
    EXPECT_EQ(core::ed().splitRow, 12);
}

}  // namespace
