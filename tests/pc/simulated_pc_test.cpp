// The simulated PC answers the BIOS and the ports as a colour VGA does.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/bios_data.h"
#include "platform/host/memory_blocks.h"
#include "platform/pc/keystrokes.h"
#include "platform/pc/pc.h"

namespace {

using platform::Registers;
using platform::pc::Pc;

// The tests act as a DOS program would: they load registers, call video() or keyboard(), read and
// write ports, and peek at BIOS memory. The results come back in the registers, in that memory and
// in the Pc's own view of the cursor and text size. This helper makes one video BIOS call and
// returns the registers as the call left them. A test builds its own Pc, so nothing carries over
// between tests, but inside one the calls build on each other and their order matters.
Registers video(Pc& pc, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                std::uint16_t dx = 0) {
    Registers r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    pc.video(r);
    return r;
}

TEST(SimulatedPc, BiosDataAreaOfA80x25ColourVga) {
    Pc pc;
    // Bits 4 and 5 of the equipment word give the start-up video mode; 0x20 is 80-column colour.
    EXPECT_EQ(pc.read8(0x410) & 0x30, 0x20);
    EXPECT_EQ(pc.read8(0x449), 3);
    EXPECT_EQ(pc.read16(0x44A), 80);
    // The BIOS keeps the number of the last row here, not the count: 25 rows read as 24.
    EXPECT_EQ(pc.read8(0x484), 24);
    EXPECT_EQ(pc.read16(0x463), 0x3D4);
    EXPECT_EQ(pc.read16(0x485), 16);
    EXPECT_EQ(pc.read8(0x487) & 0x08, 0) << "the VGA is the active adapter";
}

TEST(SimulatedPc, VideoBiosAnswers) {
    Pc pc;
    Registers r = video(pc, 0x0F00);
    EXPECT_EQ(r.al(), 3);
    EXPECT_EQ(r.ah(), 80);
    EXPECT_EQ(r.bh(), 0);
    // BL = 0x10 asks for EGA information. A BIOS without the function leaves BL alone, so any
    // other value proves an answer.
    r = video(pc, 0x1200, 0x0010);
    EXPECT_NE(r.bl(), 0x10) << "an EGA/VGA BIOS answers";
    EXPECT_EQ(r.bh(), 0) << "colour";
    r = video(pc, 0x1A00);
    EXPECT_EQ(r.al(), 0x1A);
    EXPECT_EQ(r.bl(), 0x08) << "VGA, colour display";
}

TEST(SimulatedPc, CursorThroughTheBiosAndThroughTheCrtc) {
    Pc pc;
    // join() puts its first argument in the high byte: DH is row 3, DL is column 7.
    video(pc, 0x0200, 0, 0, Registers::join(3, 7));
    video(pc, 0x0100, 0, Registers::join(2, 7));
    EXPECT_EQ(pc.cursor().row, 3);
    EXPECT_EQ(pc.cursor().column, 7);
    EXPECT_TRUE(pc.cursor().tall());
    EXPECT_EQ(pc.read16(0x460), Registers::join(2, 7));
    // The index port picks a CRTC register and the data port then writes it, so the index must go
    // first. Register 0x0A holds the first scan line: a start of 5 in place of 2 makes the cursor
    // flat.
    pc.out(0x3D4, 0x0A);
    pc.out(0x3D5, 5);
    EXPECT_FALSE(pc.cursor().tall());
    pc.out(0x3D4, 0x0A);
    // Bit 5 of the cursor start register switches the cursor off.
    pc.out(0x3D5, 0x20);
    EXPECT_TRUE(pc.cursor().hidden);
    pc.out(0x3B4, 0x0B);  // the monochrome index port reaches the same registers
    pc.out(0x3B5, 13);
    EXPECT_EQ(pc.crtc(0x0B), 13);
}

TEST(SimulatedPc, TheStatusPortGoesThroughRetraces) {
    Pc pc;
    bool seen0 = false, seen1 = false;
    // Both values must turn up within four reads, or a program polling for a change of bit 0 would
    // hang.
    for (int i = 0; i < 4; ++i) ((pc.in(0x3DA) & 1) ? seen1 : seen0) = true;
    EXPECT_TRUE(seen0 && seen1);
}

TEST(SimulatedPc, TextModeOfAnySizeVideoMemoryHolds) {
    Pc pc;
    EXPECT_TRUE(pc.setTextSize(132, 43));
    EXPECT_EQ(pc.read16(0x44A), 132);
    EXPECT_EQ(pc.read8(0x484), 42);
    EXPECT_FALSE(pc.setTextSize(132, 43)) << "no change";
    pc.setTextSize(300, 100);
    EXPECT_EQ(pc.columns(), 255);
    // A cell takes two bytes, so a row of 255 takes 510, and 32768 / 510 leaves 64 whole rows.
    EXPECT_EQ(pc.rows(), 64) << "32 KB of text memory hold 64 rows of 255";
    video(pc, 0x0003);
    EXPECT_EQ(pc.columns(), 80) << "mode 3 is 80×25 again";
    EXPECT_EQ(pc.rows(), 25);
}

// A row stored at once and the page read at once are what the cells one at a time are:
// the characters beside the cells forgotten where a cell is stored, nothing stored past
// the end of video memory, and the page where it starts (an odd start, a page that runs
// past the memory's end: read cell by cell).
TEST(SimulatedPc, CellsStoredAndReadAtOnceAreTheCellsOneByOne) {
    const std::uint16_t row[4] = {0x1741, 0x1742, 0x7043, 0x0744};
    for (const platform::Linear at : {0xB8000u, 0xB8A01u, 0xBFFF8u, 0xBFFFAu, 0xB7FFEu, 0xA0000u}) {
        Pc atOnce, oneByOne;
        for (Pc* p : {&atOnce, &oneByOne})
            for (platform::Linear a = 0xB7FF0; a < 0xB8010; a += 2) p->writeCellCharacter(a, U'\u00e9');
        atOnce.writeCells(at, row, 4);
        for (std::size_t i = 0; i < 4; ++i) oneByOne.write16(at + static_cast<platform::Linear>(2 * i), row[i]);
        for (platform::Linear a = at - 2; a < at + 10; ++a) EXPECT_EQ(atOnce.read8(a), oneByOne.read8(a)) << std::hex << at << " " << a;
        for (const std::uint16_t start : {0, 1, 0x7000, 0x7E00}) {
            for (Pc* p : {&atOnce, &oneByOne}) p->write16(platform::bda::PAGE_START, start);
            const Pc::ShownPage page = atOnce.shownPage();
            if (!page.cells) continue;
            for (int r = 0; r < atOnce.rows(); ++r)
                for (int c = 0; c < atOnce.columns(); ++c) {
                    const auto i = static_cast<std::size_t>(r * atOnce.columns() + c);
                    ASSERT_EQ(page.cells[2 * i], oneByOne.cell(r, c).character) << start << " " << r << "," << c;
                    ASSERT_EQ(page.cells[2 * i + 1], oneByOne.cell(r, c).attribute);
                    ASSERT_EQ(page.characters[i], oneByOne.cellCharacter(r, c));
                }
        }
    }
    Pc pc;
    pc.write16(platform::bda::PAGE_START, 1);
    EXPECT_EQ(pc.shownPage().cells, nullptr) << "an odd start is read cell by cell";
    pc.write16(platform::bda::PAGE_START, 0x7E00);
    EXPECT_EQ(pc.shownPage().cells, nullptr) << "a page past the memory's end too";
}

TEST(SimulatedPc, KeyboardBiosQueueAndInsertToggle) {
    Pc pc;
    Registers r;
    r.ax = 0x0200;
    pc.keyboard(r);
    EXPECT_EQ(r.al() & 0x80, 0);
    pc.pushKey(0x52E0);  // Ins
    // Each call overwrites AX, so the registers are set afresh before the next one.
    pc.keyboard(r = Registers{0x0200});
    EXPECT_EQ(r.al() & 0x80, 0x80) << "the BIOS flips Insert as the key arrives";
    for (std::uint16_t k = 0; k < 5000; ++k) pc.pushKey(0x1E61);  // a paste's worth
    EXPECT_EQ(pc.keysWaiting(), 5001u);
    // Function 0x11 only looks at the next key: zero flag clear means one waits. The same key is
    // therefore still there for function 0x10 to take.
    pc.keyboard(r = Registers{0x1100});
    EXPECT_FALSE(r.zeroFlag);
    EXPECT_EQ(r.ax, 0x52E0);
    pc.keyboard(r = Registers{0x1000});
    EXPECT_EQ(r.ax, 0x52E0);
    pc.keyboard(r = Registers{0x0000});
    EXPECT_EQ(r.ax, 0x1E61);
}

TEST(SimulatedPc, AKeyStruckWithShiftShowsShiftWhileItIsRead) {
    Pc pc;
    pc.pushKey(0x1C0D, platform::pc::shift::LEFT_SHIFT);
    Registers r{0x1000};
    pc.keyboard(r);
    pc.keyboard(r = Registers{0x0200});
    EXPECT_EQ(r.al() & 0x03, 0x02);
    // Only the live state changes here; the flags stored with the key outlast it until the program
    // asks for another key.
    pc.setShiftKeys(0, 0x0F);  // released meanwhile …
    pc.keyboard(r = Registers{0x0200});
    EXPECT_EQ(r.al() & 0x03, 0x02) << "… but the key is still being read";
    EXPECT_THROW(pc.keyboard(r = Registers{0x1100}), platform::pc::PowerOff)
        << "no frontend: nothing will ever come";
    pc.keyboard(r = Registers{0x0200});
    EXPECT_EQ(r.al() & 0x03, 0) << "once the queue ran dry the live state shows";
}

// A pasted key was struck by no one: while it is read the shift byte is the live one, so
// that a shift key still shown from the key before the paste (and the bar that follows
// it) does not go and come back.
TEST(SimulatedPc, APastedKeyLeavesTheShiftKeysAsTheyAre) {
    Pc pc;
    pc.pushKey(0x84E0, platform::pc::shift::CTRL);  // Ctrl-PgUp
    pc.setShiftKeys(platform::pc::shift::CTRL, 0x0F);  // shown a moment after it
    pc.pushPastedKey(0x1E61, 1);
    Registers r{0x1000};
    pc.keyboard(r);
    pc.keyboard(r = Registers{0x1000});
    EXPECT_EQ(r.cx, 1);
    pc.keyboard(r = Registers{0x0200});
    EXPECT_EQ(r.al() & 0x0F, platform::pc::shift::CTRL);
}

// A reader looks ahead at queued keys and takes them together: afterwards the queue, the
// shift flags and the last key's character are as after the same keys read one by one.
TEST(SimulatedPc, QueuedKeysLookedAtAndTakenTogetherAsReadOneByOne) {
    auto queue = [](Pc& pc) {
        pc.pushKey(0x1E61, platform::pc::shift::LEFT_SHIFT);
        pc.pushPastedKey(0x3062, 7, U'\u00e9');
        pc.pushKey(0x2E63);
        pc.pushKey(0x2064, platform::pc::shift::CTRL);
        pc.pushKey(0x1265);
    };
    for (std::uint16_t n = 0; n <= 6; ++n) {
        Pc together, oneByOne;
        queue(together);
        queue(oneByOne);
        platform::Bios::QueuedKey seen[5];
        for (std::size_t from = 0; from < 5; from += 2)  // two at a time, from each place
            ASSERT_EQ(together.peekQueuedKeys(from, seen + from, 2), std::min<std::size_t>(2, 5 - from));
        EXPECT_EQ(seen[1].word, 0x3062);
        EXPECT_EQ(seen[1].paste, 7);
        EXPECT_EQ(seen[1].character, U'\u00e9');
        EXPECT_EQ(seen[4].word, 0x1265);
        EXPECT_EQ(seen[4].paste, 0);
        EXPECT_EQ(together.peekQueuedKeys(5, seen, 5), 0u) << "five keys wait";
        Registers r;
        together.keyboard(r = Registers{static_cast<std::uint16_t>(platform::keyboard_bios::TAKE_QUEUED << 8), 0, n});
        EXPECT_EQ(r.cx, std::min<std::uint16_t>(n, 5)) << "taken of " << n;
        for (std::uint16_t i = 0; i < std::min<std::uint16_t>(n, 5); ++i) oneByOne.keyboard(r = Registers{0x1000});
        EXPECT_EQ(together.keysWaiting(), oneByOne.keysWaiting()) << n;
        EXPECT_EQ(together.shiftFlags(), oneByOne.shiftFlags()) << n;
        EXPECT_EQ(together.keyCharacter(), oneByOne.keyCharacter()) << n;
    }
}

// Thousands of keys queued while the reader takes some of them now and then (the parts of
// a long paste): each comes out once, in the order struck.
TEST(SimulatedPc, ALongQueueTakenInPiecesWhileKeysArriveKeepsItsOrder) {
    Pc pc;
    std::uint16_t struck = 0, next = 0;
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 97 * (round % 5 + 1); ++i) {
            ++struck;  // each key numbered as a paste of its own, to be told apart
            pc.pushPastedKey(static_cast<std::uint16_t>(0x1E00 | (struck & 0xFF)), struck);
        }
        platform::Bios::QueuedKey seen[300];
        const std::size_t n = pc.peekQueuedKeys(round % 3, seen, std::size(seen));
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(seen[i].paste, next + 1 + round % 3 + i) << round;
        Registers r{static_cast<std::uint16_t>(platform::keyboard_bios::TAKE_QUEUED << 8), 0,
                    static_cast<std::uint16_t>(200 + 150 * (round % 4))};
        pc.keyboard(r);
        next = static_cast<std::uint16_t>(next + r.cx);
        ASSERT_EQ(pc.keysWaiting(), static_cast<std::size_t>(struck - next)) << round;
    }
    pc.pushPastedKey(0x1E00, ++struck);
    Registers r{0x1000};
    pc.keyboard(r);
    EXPECT_EQ(r.cx, next + 1) << "the head is the first key not taken";
}

// A paste's keys queued as runs of bytes read back, looked at and taken exactly as the same
// keys queued one by one, typed keys and keys beyond ASCII between them, however the reader
// takes and looks at them while more arrive.
TEST(SimulatedPc, PastedRunsAreTheKeysQueuedOneByOne) {
    const auto& words = platform::pc::plainKeystrokes();
    Pc runs, keys;
    std::mt19937 rng(7);
    std::uint16_t paste = 1;
    const std::string pasteBytes = "ab \r\tZ~";
    for (int step = 0; step < 4000; ++step) {
        switch (rng() % 6) {
        case 0: {  // a piece of a paste, the same paste or the next
            if (rng() % 3 == 0) ++paste;
            std::string piece;
            for (unsigned i = rng() % 300; i > 0; --i) piece += pasteBytes[rng() % pasteBytes.size()];
            runs.pushPastedKeys(piece, paste);
            for (const char c : piece) keys.pushPastedKey(words[static_cast<std::uint8_t>(c)], paste);
            break;
        }
        case 1:  // a typed key, or a pasted key beyond ASCII
            if (rng() % 2) {
                runs.pushKey(0x1E61, 0);
                keys.pushKey(0x1E61, 0);
            } else {
                runs.pushPastedKey(0x0082, paste, U'\u00e9');
                keys.pushPastedKey(0x0082, paste, U'\u00e9');
            }
            break;
        case 2: {  // several taken at once
            const auto n = static_cast<std::uint16_t>(rng() % 400);
            Registers a{static_cast<std::uint16_t>(platform::keyboard_bios::TAKE_QUEUED << 8), 0, n}, b = a;
            runs.keyboard(a);
            keys.keyboard(b);
            ASSERT_EQ(a.cx, b.cx) << step;
            break;
        }
        case 3:  // one taken, when one waits
            if (runs.keysWaiting()) {
                Registers a{0x1000}, b{0x1000};
                runs.keyboard(a);
                keys.keyboard(b);
                ASSERT_EQ(a.ax, b.ax) << step;
                ASSERT_EQ(a.cx, b.cx) << step;
            }
            break;
        case 4: {  // looked at from somewhere on
            const std::size_t skip = rng() % (runs.keysWaiting() + 2);
            platform::Bios::QueuedKey a[64], b[64];
            const std::size_t n = runs.peekQueuedKeys(skip, a, std::size(a));
            ASSERT_EQ(n, keys.peekQueuedKeys(skip, b, std::size(b))) << step;
            for (std::size_t i = 0; i < n; ++i) {
                ASSERT_EQ(a[i].word, b[i].word) << step;
                ASSERT_EQ(a[i].paste, b[i].paste) << step;
                ASSERT_EQ(a[i].character, b[i].character) << step;
            }
            break;
        }
        default: {  // the bytes of the paste's keys from somewhere on
            const std::size_t skip = rng() % (runs.keysWaiting() + 2);
            const std::uint16_t of = static_cast<std::uint16_t>(paste - rng() % 2);
            char a[700], b[700];
            const std::size_t max = 1 + rng() % sizeof a;
            const std::size_t n = runs.peekPastedCharacters(skip, of, a, max);
            ASSERT_EQ(n, keys.peekPastedCharacters(skip, of, b, max)) << step;
            ASSERT_EQ(std::string(a, n), std::string(b, n)) << step;
            break;
        }
        }
        ASSERT_EQ(runs.keysWaiting(), keys.keysWaiting()) << step;
        ASSERT_EQ(runs.shiftFlags(), keys.shiftFlags()) << step;
        ASSERT_EQ(runs.keyCharacter(), keys.keyCharacter()) << step;
    }
}

TEST(Keystrokes, BiosWordsOfTheEnhancedKeyboard) {
    using platform::pc::Key;
    using platform::pc::keystroke;
    using platform::pc::charKeystroke;
    // The order of the flags is Shift, Ctrl, Alt.
    const platform::pc::Modifiers none, s{true, false, false}, c{false, true, false},
        a{false, false, true};
    EXPECT_EQ(keystroke(Key::F1, none), 0x3B00);
    EXPECT_EQ(keystroke(Key::F10, s), 0x5D00);
    EXPECT_EQ(keystroke(Key::F7, c), 0x6400);
    EXPECT_EQ(keystroke(Key::F10, a), 0x7100);
    EXPECT_EQ(keystroke(Key::Left, none), 0x4BE0);
    // The last argument picks the keypad form, whose low byte is 0 where the grey key has 0xE0.
    EXPECT_EQ(keystroke(Key::Left, none, false), 0x4B00);
    EXPECT_EQ(keystroke(Key::Left, c), 0x73E0);
    EXPECT_EQ(keystroke(Key::PgUp, c), 0x84E0);
    EXPECT_EQ(keystroke(Key::End, c), 0x75E0);
    EXPECT_EQ(keystroke(Key::Enter, none), 0x1C0D);
    EXPECT_EQ(keystroke(Key::Enter, c), 0x1C0A);
    EXPECT_EQ(keystroke(Key::Esc, none), 0x011B);
    EXPECT_EQ(keystroke(Key::Backspace, none), 0x0E08);
    EXPECT_EQ(keystroke(Key::Backspace, c), 0x0E7F);
    EXPECT_EQ(keystroke(Key::Tab, none), 0x0F09);
    // The high byte is the scan code and the low byte the character. Ctrl keeps the letter's low
    // five bits (0x63 becomes 0x03), while Alt leaves the character 0.
    EXPECT_EQ(charKeystroke('c', c), 0x2E03);
    EXPECT_EQ(charKeystroke('a'), 0x1E61);
    EXPECT_EQ(charKeystroke('A'), 0x1E41);
    EXPECT_EQ(charKeystroke('x', a), 0x2D00);
}

}  // namespace
