// The terminal's SGR mouse reports as the decoder reads them: one line per sequence.
#include <gtest/gtest.h>

#include "tests/terminal/decode_helpers.h"

namespace {

using platform::terminal::MouseInput;
using terminal_test::decode;

struct Report {
    const char* bytes;
    MouseInput::Kind kind;
    int button, column, row;
};

TEST(MouseDecoder, SgrReports) {
    const Report cases[] = {
        {"\x1b[<0;1;1M", MouseInput::Press, 0, 0, 0},       // left pressed at the top left
        {"\x1b[<0;10;5m", MouseInput::Release, 0, 9, 4},     // left released
        {"\x1b[<2;80;25M", MouseInput::Press, 2, 79, 24},    // right
        {"\x1b[<1;3;4M", MouseInput::Press, 1, 2, 3},        // middle
        {"\x1b[<35;12;7M", MouseInput::Motion, 3, 11, 6},    // motion, no button
        {"\x1b[<32;12;8M", MouseInput::Motion, 0, 11, 7},    // motion with left held
        {"\x1b[<65;5;5M", MouseInput::Wheel, 1, 4, 4},       // wheel down
        {"\x1b[<64;5;5M", MouseInput::Wheel, -1, 4, 4},      // wheel up
        {"\x1b[<16;2;2M", MouseInput::Press, 0, 1, 1},       // Ctrl-click: still the left button
        {"\x1b[<0;300;200M", MouseInput::Press, 0, 299, 199},  // beyond 223: SGR's reason
    };
    for (const Report& r : cases) {
        const auto d = decode(r.bytes);
        ASSERT_EQ(d.all.size(), 1u) << terminal_test::printable(r.bytes);
        const auto* m = std::get_if<MouseInput>(&d.all[0]);
        ASSERT_NE(m, nullptr) << terminal_test::printable(r.bytes);
        EXPECT_EQ(*m, (MouseInput{r.kind, r.button, r.column, r.row}))
            << terminal_test::printable(r.bytes);
    }
}

TEST(MouseDecoder, ReportsAreNoKeysAndKeysAroundThemStay) {
    const auto d = decode("a\x1b[<35;2;2M\x1b[<66;1;1Mb");
    ASSERT_EQ(d.keys.size(), 2u);
    EXPECT_EQ(d.keys[0].word & 0xFF, 'a');
    EXPECT_EQ(d.keys[1].word & 0xFF, 'b');
    EXPECT_EQ(d.all.size(), 3u);  // the sideways wheel gives nothing
}

TEST(MouseDecoder, AReportSplitAcrossReadsIsHeldUntilWhole) {
    platform::terminal::KeyDecoder decoder;
    std::vector<platform::terminal::Input> out;
    decoder.feed("\x1b[<0;4", out);
    EXPECT_TRUE(out.empty());
    decoder.feed("0;2M", out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::get<MouseInput>(out[0]), (MouseInput{MouseInput::Press, 0, 39, 1}));
}

}  // namespace
