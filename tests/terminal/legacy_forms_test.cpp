// The decoder on the forms only some terminals send: st's editing sequences (its keypad in
// numeric mode) next to the forms it sends in application mode, the numeric pad in
// application mode, rxvt's Shift-F1 and Shift-F2, capitals that come without a word of
// Shift, and the terminal's answer about its cursor style.
#include <gtest/gtest.h>

#include <functional>

#include "tests/terminal/decode_helpers.h"

namespace {

using namespace terminal_test;
using platform::terminal::KeyDecoder;
using platform::terminal::KeyInput;
using platform::terminal::Reply;

struct Row {
    const char* bytes;
    std::uint16_t word;
    std::uint8_t held;
    const char* what;
};

void expectRows(const std::vector<Row>& rows, const std::function<KeyDecoder()>& make) {
    for (const Row& r : rows) {
        const auto keys = decode(r.bytes, make()).keys;
        ASSERT_EQ(keys.size(), 1u) << r.what << ": " << printable(r.bytes);
        EXPECT_EQ(hexWord(keys[0].word), hexWord(r.word)) << r.what << ": " << printable(r.bytes);
        EXPECT_EQ(keys[0].held, r.held) << r.what << ": " << printable(r.bytes);
    }
}

KeyDecoder plain() { return KeyDecoder{}; }

TEST(StKeys, EditingSequencesAreTheCursorBlockKeysTheyComeFrom) {
    // Without application keypad mode. Delete above all must not read as F1, which quits.
    expectRows({
        {"\x1b[4h", 0x52E0, 0, "Insert"},
        {"\x1b[4l", 0x52E0, S, "Shift-Insert"},
        {"\x1b[L", 0x92E0, C, "Ctrl-Insert"},
        {"\x1b[P", 0x53E0, 0, "Delete"},
        {"\x1b[M", 0x93E0, C, "Ctrl-Delete"},
        {"\x1b[2K", 0x53E0, S, "Shift-Delete"},
        {"\x1b[J", 0x75E0, C, "Ctrl-End"},
        {"\x1b[K", 0x4FE0, S, "Shift-End"},
        {"\x1b[2J", 0x47E0, S, "Shift-Home"},
        {"\x1b[H", 0x47E0, 0, "Home"},
        {"\x1b[4~", 0x4FE0, 0, "End"},
    }, plain);
    // With it, as the editor sets it: the forms every terminal sends.
    expectRows({
        {"\x1b[2~", 0x52E0, 0, "Insert"},
        {"\x1b[3~", 0x53E0, 0, "Delete"},
        {"\x1b[1;5F", 0x75E0, C, "Ctrl-End"},
        {"\x1b[3;5~", 0x93E0, C, "Ctrl-Delete"},
        {"\x1b[2;5~", 0x92E0, C, "Ctrl-Insert"},
        {"\x1b[3;2~", 0x53E0, S, "Shift-Delete"},
        {"\x1b[1;2F", 0x4FE0, S, "Shift-End"},
    }, plain);
}

TEST(StKeys, ABareCsiPIsF1OnlyUnderKittysProtocol) {
    // kitty sends F1 so once its protocol is pushed; st sends Delete so; every other
    // terminal sends F1 as SS3 P, or with its modifiers as CSI 1 ; m P.
    expectRows({{"\x1b[P", 0x3B00, 0, "kitty's F1"}, {"\x1b[1;2P", 0x5400, S, "Shift-F1"}}, [] {
        KeyDecoder d;
        d.setKittyProtocol(true);
        return d;
    });
    expectRows({{"\x1bOP", 0x3B00, 0, "F1"}, {"\x1b[1;2P", 0x5400, S, "Shift-F1"},
                {"\x1b[1;3P", 0x6800, A, "Alt-F1"}}, plain);
}

TEST(KeypadInApplicationMode, DigitsAndOperatorsOrTheCursorKeysAsNumLockSays) {
    const std::vector<Row> operators = {
        {"\x1bOj", 0x372A, 0, "*"}, {"\x1bOk", 0x4E2B, 0, "+"}, {"\x1bOm", 0x4A2D, 0, "-"},
        {"\x1bOo", 0xE02F, 0, "/"}, {"\x1bOM", 0xE00D, 0, "the keypad's Enter"},
    };
    std::vector<Row> off = operators;
    off.insert(off.end(), {{"\x1bOp", 0x5200, 0, "Ins"}, {"\x1bOq", 0x4F00, 0, "End"},
                           {"\x1bOr", 0x5000, 0, "Down"}, {"\x1bOt", 0x4B00, 0, "Left"},
                           {"\x1bOu", 0x4C00, 0, "the centre key"}, {"\x1bOw", 0x4700, 0, "Home"},
                           {"\x1bOx", 0x4800, 0, "Up"}, {"\x1bOy", 0x4900, 0, "PgUp"},
                           {"\x1bOn", 0x5300, 0, "Del"}});
    std::vector<Row> on = operators;
    on.insert(on.end(), {{"\x1bOp", 0x5230, 0, "0"}, {"\x1bOq", 0x4F31, 0, "1"},
                         {"\x1bOu", 0x4C35, 0, "5"}, {"\x1bOw", 0x4737, 0, "7"},
                         {"\x1bOy", 0x4939, 0, "9"}, {"\x1bOn", 0x532E, 0, "."}});
    // rxvt and st send the digit forms with Num Lock off, and the digits as characters
    // with it on: where the terminal says nothing of the lock, these are the cursor keys.
    expectRows(off, plain);
    // Where it tells the lock (the console, through its shift state), the lock decides.
    auto console = [](std::uint8_t flags) {
        return [flags] {
            KeyDecoder d;
            d.setConsole(true);
            d.setConsoleModifiers(flags);
            return d;
        };
    };
    expectRows(off, console(0));
    expectRows(on, console(0x20));  // Num Lock on
}

TEST(RxvtKeys, F11AndF12AreShiftF1AndShiftF2WhereTermNamesRxvt) {
    auto rxvt = [] {
        KeyDecoder d;
        d.setRxvt(true);
        return d;
    };
    expectRows({
        {"\x1b[23~", 0x5400, S, "Shift-F1"},
        {"\x1b[24~", 0x5500, S, "Shift-F2"},
        {"\x1b[23^", 0x5E00, S | C, "Ctrl-Shift-F1"},
        {"\x1b\x1b[24~", 0x6900, S | A, "Alt-Shift-F2"},
        {"\x1b[11~", 0x3B00, 0, "F1"},
        {"\x1b[25~", 0x5600, S, "Shift-F3"},
    }, rxvt);
    // Elsewhere they are F11 and F12 as sent.
    expectRows({{"\x1b[23~", 0x8500, 0, "F11"}, {"\x1b[24~", 0x8600, 0, "F12"}}, plain);
}

TEST(Capitals, ComeWithShiftWhereTheTerminalSendsTheLetterAlone) {
    expectRows({
        {"A", 0x1E41, S, "A"},
        {"Z", 0x2C5A, S, "Z"},
        {"a", 0x1E61, 0, "a"},
        {"!", 0x0221, 0, "! (what Shift makes of a key depends on the layout)"},
        {"\x1b" "A", 0x1E00, S | A, "Alt-Shift-A"},
        {"\r", 0x1C0D, 0, "Enter: Shift cannot be told from it here"},
    }, plain);
    // With Caps Lock on, as the console or kitty tells it, a capital needs no Shift.
    expectRows({{"A", 0x1E41, 0, "A with Caps Lock"}}, [] {
        KeyDecoder d;
        d.setConsole(true);
        d.setConsoleModifiers(0x40);
        return d;
    });
    // kitty says itself whether Shift was held.
    expectRows({{"\x1b[97;2;65u", 0x1E41, S, "Shift-A"}, {"\x1b[97;65;65u", 0x1E41, 0, "A, Caps Lock"}},
               [] {
                   KeyDecoder d;
                   d.setKittyProtocol(true);
                   return d;
               });
}

TEST(Backspace, BsIsCtrlBackspaceWhereTheTtyErasesWithDel) {
    auto erasing = [](std::uint8_t erase) {
        return [erase] {
            KeyDecoder d;
            d.setEraseCharacter(erase);
            return d;
        };
    };
    expectRows({{"\x7f", 0x0E08, 0, "Backspace"}, {"\b", 0x0E7F, C, "Ctrl-Backspace"},
                {"\x1b\b", 0x0E00, C | A, "Ctrl-Alt-Backspace"}}, erasing(0x7F));
    // A terminal whose Backspace sends BS: then it is Backspace, as the tty says.
    expectRows({{"\b", 0x0E08, 0, "Backspace"}, {"\x7f", 0x0E08, 0, "Backspace"}}, erasing(0x08));
}

TEST(TerminalAnswers, TheCursorStyleIsAnAnswerNotKeys) {
    struct Case {
        const char* bytes;
        int style;  // -1: no answer
    };
    const Case cases[] = {
        {"\x1bP1$r2 q\x1b\\", 2},   // a steady block
        {"\x1bP1$r1 q\x1b\\", 1},
        {"\x1bP1$r6 q\x1b\\", 6},
        {"\x1bP1$r q\x1b\\", 0},    // the terminal's default
        {"\x1bP0$r\x1b\\", -1},     // not understood
        {"\x1bP1$r0;1m\x1b\\", -1},  // an answer about something else
    };
    for (const Case& c : cases) {
        const auto d = decode(c.bytes);
        EXPECT_TRUE(d.keys.empty()) << printable(c.bytes);
        if (c.style < 0) {
            EXPECT_TRUE(d.all.empty()) << printable(c.bytes);
            continue;
        }
        ASSERT_EQ(d.all.size(), 1u) << printable(c.bytes);
        EXPECT_EQ(std::get<Reply>(d.all[0]), (Reply{Reply::CursorStyle, 0, c.style})) << printable(c.bytes);
    }
    // The answer split between reads, with a key after it.
    KeyDecoder d;
    std::vector<platform::terminal::Input> out;
    d.feed("\x1bP1$r", out);
    EXPECT_TRUE(out.empty());
    d.feed("4 q\x1b\\x", out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(std::get<Reply>(out[0]).value, 4);
    EXPECT_EQ(std::get<KeyInput>(out[1]).word, 0x2D78);
    // Esc P alone is Alt-Shift-P.
    const auto alt = decode("\x1bP");
    ASSERT_EQ(alt.keys.size(), 1u);
    EXPECT_EQ(alt.keys[0], (KeyInput{0x1900, S | A}));
}

}  // namespace
