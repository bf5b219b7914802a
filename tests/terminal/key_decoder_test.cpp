// The decoder, one line per sequence: the kitty keyboard protocol, xterm's modifyOtherKeys
// as tmux passes it on, the keys of text entry, typed text beyond ASCII, Esc and Alt,
// pastes, and the live modifier keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ascii_runs.h"
#include "tests/terminal/decode_helpers.h"

namespace {

using namespace terminal_test;
using platform::terminal::Input;
using platform::terminal::KeyDecoder;
using platform::terminal::KeyInput;
using platform::terminal::Notice;
using platform::terminal::Reply;
using platform::terminal::ShiftInput;

// The decoder as the frontend sets it up for kitty once its protocol is pushed.
KeyDecoder kittyDecoder() {
    KeyDecoder d;
    d.setLiveModifiers(true);
    d.setKittyProtocol(true);
    return d;
}

#define EXPECT_KEY_IN(decoder, bytes, bios, shifts)                                    \
    do {                                                                               \
        const auto d = decode(bytes, decoder);                                         \
        ASSERT_EQ(d.keys.size(), 1u) << printable(bytes);                              \
        EXPECT_EQ(hexWord(d.keys[0].word), hexWord(bios)) << printable(bytes);         \
        EXPECT_EQ(d.keys[0].held, (shifts)) << printable(bytes);                       \
    } while (0)

#define EXPECT_KEY(bytes, bios, shifts) EXPECT_KEY_IN(KeyDecoder{}, bytes, bios, shifts)
#define EXPECT_KITTY_KEY(bytes, bios, shifts) EXPECT_KEY_IN(kittyDecoder(), bytes, bios, shifts)

#define EXPECT_NO_KEY(bytes) EXPECT_TRUE(decode(bytes).keys.empty()) << printable(bytes)

// kitty's keyboard protocol, flags 27 pushed: every key an escape code, with its text.
TEST(KittyKeys, DispatchTableKeys) {
    EXPECT_KITTY_KEY("\x1b[P", 0x3B00, 0);           // F1
    EXPECT_KITTY_KEY("\x1b[Q", 0x3C00, 0);           // F2
    EXPECT_KITTY_KEY("\x1b[13~", 0x3D00, 0);         // F3: only this form, CSI R is a report
    EXPECT_KITTY_KEY("\x1b[S", 0x3E00, 0);           // F4
    EXPECT_KITTY_KEY("\x1b[15~", 0x3F00, 0);         // F5
    EXPECT_KITTY_KEY("\x1b[17~", 0x4000, 0);         // F6
    EXPECT_KITTY_KEY("\x1b[18~", 0x4100, 0);         // F7
    EXPECT_KITTY_KEY("\x1b[19~", 0x4200, 0);         // F8
    EXPECT_KITTY_KEY("\x1b[20~", 0x4300, 0);         // F9
    EXPECT_KITTY_KEY("\x1b[21~", 0x4400, 0);         // F10
    EXPECT_KITTY_KEY("\x1b[1;3P", 0x6800, A);        // Alt-F1
    EXPECT_KITTY_KEY("\x1b[1;3Q", 0x6900, A);        // Alt-F2
    EXPECT_KITTY_KEY("\x1b[13;3~", 0x6A00, A);       // Alt-F3
    EXPECT_KITTY_KEY("\x1b[1;3S", 0x6B00, A);        // Alt-F4
    EXPECT_KITTY_KEY("\x1b[15;3~", 0x6C00, A);       // Alt-F5
    EXPECT_KITTY_KEY("\x1b[17;3~", 0x6D00, A);       // Alt-F6
    EXPECT_KITTY_KEY("\x1b[18;3~", 0x6E00, A);       // Alt-F7
    EXPECT_KITTY_KEY("\x1b[19;3~", 0x6F00, A);       // Alt-F8
    EXPECT_KITTY_KEY("\x1b[20;3~", 0x7000, A);       // Alt-F9
    EXPECT_KITTY_KEY("\x1b[21;3~", 0x7100, A);       // Alt-F10
    EXPECT_KITTY_KEY("\x1b[H", 0x47E0, 0);           // Home
    EXPECT_KITTY_KEY("\x1b[A", 0x48E0, 0);           // Up
    EXPECT_KITTY_KEY("\x1b[5~", 0x49E0, 0);          // PgUp
    EXPECT_KITTY_KEY("\x1b[D", 0x4BE0, 0);           // Left
    EXPECT_KITTY_KEY("\x1b[C", 0x4DE0, 0);           // Right
    EXPECT_KITTY_KEY("\x1b[F", 0x4FE0, 0);           // End
    EXPECT_KITTY_KEY("\x1b[B", 0x50E0, 0);           // Down
    EXPECT_KITTY_KEY("\x1b[6~", 0x51E0, 0);          // PgDn
    EXPECT_KITTY_KEY("\x1b[2~", 0x52E0, 0);          // Ins
    EXPECT_KITTY_KEY("\x1b[3~", 0x53E0, 0);          // Del
    EXPECT_KITTY_KEY("\x1b[1;5D", 0x73E0, C);        // Ctrl-Left
    EXPECT_KITTY_KEY("\x1b[1;5C", 0x74E0, C);        // Ctrl-Right
    EXPECT_KITTY_KEY("\x1b[1;5F", 0x75E0, C);        // Ctrl-End
    EXPECT_KITTY_KEY("\x1b[6;5~", 0x76E0, C);        // Ctrl-PgDn
    EXPECT_KITTY_KEY("\x1b[5;5~", 0x84E0, C);        // Ctrl-PgUp
    EXPECT_KITTY_KEY("\x1b[17;5~", 0x6300, C);       // Ctrl-F6
    EXPECT_KITTY_KEY("\x1b[18;5~", 0x6400, C);       // Ctrl-F7
    EXPECT_KITTY_KEY("\x1b[19;5~", 0x6500, C);       // Ctrl-F8
    EXPECT_KITTY_KEY("\x1b[21;5~", 0x6700, C);       // Ctrl-F10
    EXPECT_KITTY_KEY("\x1b[1;5S", 0x6100, C);        // Ctrl-F4
    EXPECT_KITTY_KEY("\x1b[15;5~", 0x6200, C);       // Ctrl-F5
    EXPECT_KITTY_KEY("\x1b[21;2~", 0x5D00, S);       // Shift-F10
    EXPECT_KITTY_KEY("\x1b[18;2~", 0x5A00, S);       // Shift-F7
}

TEST(KittyKeys, TextEntryKeysAndEvents) {
    EXPECT_KITTY_KEY("\x1b[27u", 0x011B, 0);         // Esc
    EXPECT_KITTY_KEY("\x1b[13u", 0x1C0D, 0);         // Enter
    EXPECT_KITTY_KEY("\x1b[13;2u", 0x1C0D, S);       // Shift-Enter: Enter with Shift held
    EXPECT_KITTY_KEY("\x1b[13;5u", 0x1C0A, C);       // Ctrl-Enter
    EXPECT_KITTY_KEY("\x1b[9u", 0x0F09, 0);          // Tab
    EXPECT_KITTY_KEY("\x1b[9;2u", 0x0F00, S);        // Shift-Tab
    EXPECT_KITTY_KEY("\x1b[127u", 0x0E08, 0);        // Backspace
    EXPECT_KITTY_KEY("\x1b[127;5u", 0x0E7F, C);      // Ctrl-Backspace
    EXPECT_KITTY_KEY("\x1b[99;5u", 0x2E03, C);       // Ctrl-C
    EXPECT_KITTY_KEY("\x1b[121;;121u", 0x1579, 0);   // y, with its text
    EXPECT_KITTY_KEY("\x1b[121;2;89u", 0x1559, S);   // Y
    EXPECT_KITTY_KEY("\x1b[121:89;2u", 0x1559, S);   // Y from the shifted key, without text
    EXPECT_KITTY_KEY("\x1b[110;1;78u", 0x314E, 0);   // N from its text (Caps Lock on)
    EXPECT_KITTY_KEY("\x1b[49;2u", 0x0221, S);       // Shift-1 without text: '!'
    EXPECT_KITTY_KEY("\x1b[120;3u", 0x2D00, A);      // Alt-X
    EXPECT_KITTY_KEY("\x1b[233;;233u", 0x0082, 0);   // é typed: its code-page byte, no scan code
    EXPECT_KITTY_KEY("\x1b[57414u", 0xE00D, 0);      // the keypad's Enter
    EXPECT_KITTY_KEY("\x1b[57399;129;48u", 0x5230, 0);  // keypad 0 with Num Lock
    EXPECT_KITTY_KEY("\x1b[57417u", 0x4B00, 0);      // keypad Left: the numeric-pad form
    EXPECT_KITTY_KEY("\x1b[1;5:2D", 0x73E0, C);      // a repeat is a press again
    EXPECT_NO_KEY("\x1b[1;5:3D");              // a release is no key
    EXPECT_NO_KEY("\x1b[13;1:3u");
    EXPECT_NO_KEY("\x1b[57441;2u");            // a modifier key alone is no key
    EXPECT_NO_KEY("\x1b[57376u");              // F13: the PC has none
}

TEST(KittyKeys, ModifierKeysAreReportedAsTheyGoDownAndUp) {
    KeyDecoder d;
    d.setLiveModifiers(true);
    std::vector<Input> out;
    auto shiftInputs = [&](std::string_view bytes) {
        out.clear();
        d.feed(bytes, out);
        std::vector<ShiftInput> s;
        for (const auto& in : out)
            if (const auto* x = std::get_if<ShiftInput>(&in)) s.push_back(*x);
        return s;
    };
    auto flagsAfter = [&](std::string_view bytes) {
        const auto s = shiftInputs(bytes);
        return s.empty() ? -1 : s.back().flags;
    };
    EXPECT_EQ(flagsAfter("\x1b[57441;2u"), 0x02);       // left Shift down
    EXPECT_EQ(flagsAfter("\x1b[57447;2u"), 0x03);       // right Shift too
    EXPECT_EQ(flagsAfter("\x1b[57441;2:3u"), 0x01);     // left up: the right one still held
    EXPECT_EQ(flagsAfter("\x1b[57447;1:3u"), 0x00);
    EXPECT_EQ(flagsAfter("\x1b[57442;5u"), 0x04);       // Ctrl
    EXPECT_EQ(flagsAfter("\x1b[57442;1:3u"), 0x00);
    EXPECT_EQ(flagsAfter("\x1b[57443;3u"), 0x08);       // Alt
    EXPECT_EQ(flagsAfter("\x1b[57443;1:3u"), 0x00);
    EXPECT_EQ(flagsAfter("\x1b[57358;65u"), 0x40);      // Caps Lock on
    EXPECT_EQ(flagsAfter("\x1b[97;65;65u"), -1);        // nothing new with a key
    EXPECT_EQ(flagsAfter("\x1b[57358;1u"), 0x00);       // and off
    // A release lost while the window had no focus is mended by the next key's modifiers.
    EXPECT_EQ(flagsAfter("\x1b[57441;2u"), 0x02);
    EXPECT_EQ(flagsAfter("\x1b[97;;97u"), 0x00);
    // Shift-Enter carries the Shift key that is down, the right one here.
    shiftInputs("\x1b[57447;2u");
    out.clear();
    d.feed("\x1b[13;2u", out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(std::get<KeyInput>(out.back()), (KeyInput{0x1C0D, 0x01}));
}

// xterm's modifyOtherKeys, which tmux gives with extended-keys on, and kitty's answers.
TEST(ModifyOtherKeys, EnterTabBackspaceAndLetters) {
    EXPECT_KEY("\x1b[27;2;13~", 0x1C0D, S);    // Shift-Enter
    EXPECT_KEY("\x1b[27;5;13~", 0x1C0A, C);    // Ctrl-Enter
    EXPECT_KEY("\x1b[27;5;127~", 0x0E7F, C);   // Ctrl-Backspace
    EXPECT_KEY("\x1b[27;2;9~", 0x0F00, S);     // Shift-Tab
    EXPECT_KEY("\x1b[27;5;99~", 0x2E03, C);    // Ctrl-C
    EXPECT_KEY("\x1b[27;6;67~", 0x2E03, S | C);  // Ctrl-Shift-C
    EXPECT_KEY("\x1b[13;2u", 0x1C0D, S);       // the same in CSI u form
}

TEST(TerminalAnswers, AreNotKeys) {
    const auto kittyFlags = decode("\x1b[?27u");
    EXPECT_TRUE(kittyFlags.keys.empty());
    ASSERT_EQ(kittyFlags.all.size(), 1u);
    EXPECT_EQ(std::get<Reply>(kittyFlags.all[0]), (Reply{Reply::KittyFlags, 0, 27}));
    const auto mode = decode("\x1b[?2026;2$y");
    ASSERT_EQ(mode.all.size(), 1u);
    EXPECT_EQ(std::get<Reply>(mode.all[0]), (Reply{Reply::Mode, 2026, 2}));
    const auto da = decode("\x1b[?62;22c");
    ASSERT_EQ(da.all.size(), 1u);
    EXPECT_EQ(std::get<Reply>(da.all[0]).kind, Reply::DeviceAttributes);
    EXPECT_NO_KEY("\x1b[<0;10;5M");            // a mouse report
    EXPECT_NO_KEY("\x1b[>1;4000;29c");         // the secondary attributes
}

// Plain bytes: what every terminal sends for the keys of text entry.
TEST(PlainBytes, TextEntryKeys) {
    EXPECT_KEY("\r", 0x1C0D, 0);               // Enter
    EXPECT_KEY("\n", 0x1C0A, C);               // Ctrl-Enter
    EXPECT_KEY("\t", 0x0F09, 0);               // Tab
    EXPECT_KEY("\x7f", 0x0E08, 0);             // Backspace as most terminals send it
    EXPECT_KEY("\b", 0x0E08, 0);               // and as the others do
    EXPECT_KEY("\x03", 0x2E03, C);             // Ctrl-C
    EXPECT_KEY("\x19", 0x1519, C);             // Ctrl-Y
    EXPECT_KEY("y", 0x1579, 0);
    EXPECT_KEY("N", 0x314E, S);                // a capital: typed with Shift
    EXPECT_KEY(" ", 0x3920, 0);
    EXPECT_KEY("~", 0x297E, 0);
}

TEST(PlainBytes, TextBeyondAsciiBecomesCodePageBytesWithTheCharacterBeside) {
    struct Case {
        const char* bytes;
        std::uint16_t word;  // the code page byte; 0 where it has none
        char32_t character;
    };
    for (const Case& c : {Case{"\xc3\xa9", 0x0082, U'\u00E9'},       // é
                          Case{"\xce\xb1", 0x00E0, U'\u03B1'},       // α: the byte E0h, not a grey key
                          Case{"\xe2\x96\x91", 0x00B0, U'\u2591'},   // ░
                          Case{"\xe2\x98\xba", 0x0001, U'\u263A'},   // ☺: the glyph of byte 01h
                          Case{"\xe2\x82\xac", 0x0000, U'\u20AC'},   // € has no place in the code page
                          Case{"\xf0\x9f\x98\x80", 0x0000, U'\U0001F600'}}) {  // nor an emoji
        const auto d = decode(c.bytes);
        ASSERT_EQ(d.keys.size(), 1u) << printable(c.bytes);
        EXPECT_EQ(hexWord(d.keys[0].word), hexWord(c.word)) << printable(c.bytes);
        EXPECT_EQ(d.keys[0].character, c.character) << printable(c.bytes);
    }
    EXPECT_NO_KEY("\xc0\xaf");                 // an overlong '/': dropped, not a slash
    EXPECT_NO_KEY("\xed\xa0\x80");             // a surrogate
    EXPECT_NO_KEY("\xc2\x85");                 // a C1 control is no text
    // A broken sequence is dropped, and what follows it still counts.
    const auto d = decode("\xc3" "a");
    ASSERT_EQ(d.keys.size(), 1u);
    EXPECT_EQ(d.keys[0].word, 0x1E61);
    EXPECT_EQ(d.keys[0].character, 0u);
}

TEST(EscapeAndAlt, LoneEscIsTheEscKeyAndEscPrefixIsAlt) {
    EXPECT_KEY("\x1b", 0x011B, 0);
    EXPECT_KEY("\x1bx", 0x2D00, A);            // Alt-X from terminals that prefix Esc
    EXPECT_KEY("\x1b\x1b[11~", 0x6800, A);     // Alt-F1 so (rxvt)
    EXPECT_KEY("\x1b\r", 0x1C00, A);           // Alt-Enter
    const auto two = decode("\x1b\x1b");       // Esc struck twice
    ASSERT_EQ(two.keys.size(), 2u);
    EXPECT_EQ(two.keys[1].word, 0x011B);
    // A sequence split between two reads is one key, not Esc and text.
    KeyDecoder d;
    std::vector<Input> out;
    d.feed("\x1b[1;5", out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(d.holding());
    d.feed("D", out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::get<KeyInput>(out[0]), (KeyInput{0x73E0, C}));
}

// A sequence too long to be a key is dropped whole with its final byte, and none of it is
// typed, whether it comes in one read or cut anywhere: what follows it counts.
TEST(EscapeAndAlt, ASequenceTooLongForAKeyIsDroppedWholeHoweverItIsCut) {
    const std::string params(150, '3');
    for (const std::string& sequence : {"\x1b[" + params + ";5u", "\x1b[?" + params + "$y",
                                        "\x1b[" + params + " q", "\x1bO" + params + "P",
                                        "\x1b\x1b[" + params + "~"}) {
        const std::string bytes = sequence + "x";
        EXPECT_KEY(bytes, 0x2D78, 0);
        for (std::size_t cut : {std::size_t{3}, std::size_t{100}, std::size_t{140}, bytes.size() - 2}) {
            KeyDecoder d;
            std::vector<Input> out;
            d.feed(bytes.substr(0, cut), out);
            d.feed(bytes.substr(cut), out);
            d.flush(out);
            ASSERT_EQ(out.size(), 1u) << printable(bytes) << " cut at " << cut;
            EXPECT_EQ(std::get<KeyInput>(out[0]), (KeyInput{0x2D78, 0}));
        }
    }
    // A byte that cannot be part of it ends it, and counts.
    const auto broken = decode("\x1b[" + params + "\x1b[A");
    ASSERT_EQ(broken.keys.size(), 1u);
    EXPECT_EQ(hexWord(broken.keys[0].word), "48E0");
    // A device control string that does not end within that length is no answer, cut or not.
    const std::string dcs = "\x1bP1$r" + params + " q\x1b\\x";
    const auto whole = decode(dcs).all;
    KeyDecoder d;
    std::vector<Input> pieces;
    for (std::size_t at = 0; at < dcs.size(); at += 7) d.feed(dcs.substr(at, 7), pieces);
    d.flush(pieces);
    EXPECT_EQ(pieces, whole);
    EXPECT_TRUE(std::none_of(whole.begin(), whole.end(),
                             [](const Input& in) { return std::holds_alternative<Reply>(in); }));
}

TEST(Paste, ArrivesAsTypedTextWithLineBreaksAsEnter) {
    const auto d = decode("\x1b[200~a\r\nb\rc\nd\t\x1b[A\x7f\x08\x1b[201~x");
    std::vector<std::uint16_t> words;
    for (const auto& k : d.keys) words.push_back(k.word);
    const std::vector<std::uint16_t> expected = {
        0x1E61, 0x1C0D, 0x3062, 0x1C0D, 0x2E63, 0x1C0D, 0x2064, 0x0F09,
        0x011B, 0x1A5B, 0x1E41,  // ESC [ A pasted is text, not an arrow
        0x0E7F,                  // a pasted DEL byte is the byte, no deletion
        0x2D78,                  // BS dropped; after the paste, keys again
    };
    EXPECT_EQ(words, expected);
    EXPECT_EQ(std::get<Notice>(d.all.front()), Notice::PasteStart);
}

// Every printable ASCII character pasted is the key it is typed with, however the
// terminal's bytes are cut, the paste's end cut too.
TEST(Paste, PrintableRunsAreTheKeysTypedWhereverTheBytesAreCut) {
    std::string text;
    for (char c = 0x20; c < 0x7F; ++c) text += c;
    const std::string bytes = "\x1b[200~" + text + "\r" + text + "\x1b[201~q";
    std::vector<std::uint16_t> expected;
    for (const char c : text) expected.push_back(*platform::pc::charKeystroke(c, {}));
    expected.push_back(0x1C0D);
    for (const char c : text) expected.push_back(*platform::pc::charKeystroke(c, {}));
    expected.push_back(0x1071);  // after the paste, keys again
    for (std::size_t piece : {bytes.size(), std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{64}}) {
        KeyDecoder d;
        std::vector<Input> inputs;
        for (std::size_t at = 0; at < bytes.size(); at += piece) d.feed(std::string_view(bytes).substr(at, piece), inputs);
        std::vector<std::uint16_t> words;
        for (const auto& in : terminal_test::keyByKey(inputs))
            if (const auto* k = std::get_if<KeyInput>(&in)) {
                words.push_back(k->word);
                EXPECT_EQ(k->held, 0) << "pieces of " << piece;
            }
        EXPECT_EQ(words, expected) << "pieces of " << piece;
    }
}

// The run of printable ASCII ends at the first byte outside 20h to 7Eh, wherever it stands
// among the eight bytes looked at together.
TEST(Paste, APrintableRunEndsAtItsFirstOtherByteWhereverItStands) {
    for (const unsigned char other : {0x00, 0x09, 0x0D, 0x1F, 0x7F, 0x80, 0xC3, 0xFF})
        for (std::size_t at = 0; at < 19; ++at) {
            std::string bytes(19, 'x');
            bytes[0] = ' ';
            bytes[18] = '~';
            bytes[at] = static_cast<char>(other);
            EXPECT_EQ(platform::printableAsciiRun(bytes.data(), bytes.size()), at) << int{other} << " at " << at;
            EXPECT_EQ(platform::printableAsciiRun(bytes.data(), at), at) << "the run cut at the byte";
        }
    EXPECT_EQ(platform::printableAsciiRun(" !~}", 4), 4u);
}

TEST(LinuxConsole, ModifiersComeFromTheShiftStateReadWithTheKey) {
    KeyDecoder d;
    d.setConsole(true);
    auto with = [&](std::uint8_t flags, std::string_view bytes) {
        d.setConsoleModifiers(flags);
        return decode(bytes, d).keys;
    };
    EXPECT_EQ(with(C, "\x1b[D").at(0), (KeyInput{0x73E0, C}));      // Ctrl-Left
    EXPECT_EQ(with(C, "\x1b[[A").at(0), (KeyInput{0x5E00, C}));     // Ctrl-F1
    EXPECT_EQ(with(S, "\x1b[23~").at(0), (KeyInput{0x5400, S}));    // Shift-F1 is sent as F11
    EXPECT_EQ(with(S, "\r").at(0), (KeyInput{0x1C0D, S}));          // Shift-Enter
    EXPECT_EQ(with(0, "\x1b[23~").at(0), (KeyInput{0x8500, 0}));    // F11 itself
}

}  // namespace
