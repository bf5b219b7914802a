// The harness itself: a script whose editor ends before one of its checks is reached fails,
// rather than passing without the check.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/headless/headless.h"

namespace {

using headless::Headless;

TEST(HeadlessScript, AnEditorThatEndsBeforeACheckFailsTheScript) {
    Headless h;
    bool ran = false;
    h.keys("F1 y").then([&] { ran = true; });
    EXPECT_THROW(h.start(), std::logic_error);
    EXPECT_FALSE(ran);
}

TEST(HeadlessScript, ChecksRunWhenTheEditorWaits) {
    Headless h;
    bool ran = false;
    h.keys("a").then([&] { ran = true; }).keys("F1");
    EXPECT_FALSE(h.start());  // the script ran out at the quit question
    EXPECT_TRUE(ran);
}

}  // namespace
