// Names that are no regular file, given to the built editor: a FIFO with a writer waiting
// on it, named on the command line and at MERGE, is refused with the usual message and is
// never opened, so the writer goes on waiting, unharmed.
#include "tests/e2e/editor_in_tmux.h"
#include "tests/files/waiting_writer.h"

#include <sys/stat.h>
#include <sys/types.h>

namespace {

using e2e::EditorRun;

class NonRegularFilesInTmux : public e2e::EditorInTmux {};

TEST_F(NonRegularFilesInTmux, AFifoWithAWriterWaitingIsRefusedAtStartUpAndAtMergeAndTheWriterStillWaits) {
    EditorRun e;
    const std::string fifo = e.path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    filetest::WaitingWriter writer(fifo, e.path("done"));
    ASSERT_TRUE(writer.stillWaiting());

    e.start("pipe");
    ASSERT_TRUE(e.showsAtBottom(" ERROR: file not found"));
    e.keys("Space");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    EXPECT_EQ(e.row(0).rfind(" <no file name> ", 0), 0u) << e.row(0);
    EXPECT_TRUE(writer.stillWaiting()) << "the start-up opened the FIFO";

    e.keys("S-F7");
    ASSERT_TRUE(e.showsAtBottom("Merge:"));
    e.text(fifo);
    e.keys("Enter");
    ASSERT_TRUE(e.showsAtBottom(" ERROR: can't read file"));
    e.keys("Space");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    EXPECT_EQ(e.row(1), "") << "nothing was merged";
    EXPECT_TRUE(writer.stillWaiting()) << "MERGE opened the FIFO";
}

}  // namespace
