#include "core/typed_run.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/characters.h"
#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "core/keyboard.h"
#include "core/line_rules.h"
#include "core/text_buffer.h"
#include "platform/ascii_runs.h"
#include "platform/code_page_437.h"

namespace core {

namespace {

// What one key puts into the text.
struct Typed {
    // Alone: a key left to be typed on its own (a character whose code page 437 byte is
    // the text's line end: it breaks the line without being Enter).
    enum Kind { Nothing, LineBreak, Character, Alone } kind = Nothing;
    std::uint8_t bytes[4] = {};  // of a Character
    std::size_t length = 0;
};

// As typeChar and typeCharacter take the key: Enter (and in an LF text the LF key) a line
// break; any other byte code one character, a code page 437 byte in a UTF-8 text as its
// glyph's UTF-8 bytes; a character of its own as its UTF-8 bytes in a UTF-8 text and as
// its byte in a code page 437 text, nothing where the code page lacks it.
Typed whatKeyTypes(const KeyCode& key, std::uint8_t lineEnd, bool utf8) {
    Typed t;
    char32_t c = key.character;
    if (c < 0x80) {
        const std::uint8_t code = c ? static_cast<std::uint8_t>(c) : key.code;
        if (code == CR || code == lineEnd) {
            t.kind = Typed::LineBreak;
            return t;
        }
        if (code < 0x80 || !utf8) {
            t.kind = Typed::Character;
            t.bytes[0] = code;
            t.length = 1;
            return t;
        }
        c = platform::cp437Glyph(code);
    }
    if (utf8) {
        t.kind = Typed::Character;
        t.length = utf8Encode(c, t.bytes);
        return t;
    }
    if (const std::uint8_t b = cp437ByteOf(c)) {
        t.kind = b == lineEnd ? Typed::Alone : Typed::Character;
        t.bytes[0] = b;
        t.length = 1;
    }
    return t;
}

// The keys of a paste that each type one ASCII byte by themselves, read as KeyCodes.
struct PastedBytes {
    const char* bytes;
    std::uint16_t paste;
    KeyCode operator[](std::size_t i) const { return {static_cast<std::uint8_t>(bytes[i]), false, paste}; }
    PastedBytes operator+(std::size_t i) const { return {bytes + i, paste}; }
};

// A key that types one byte of ASCII, from 20h on, by itself.
constexpr bool oneByte(const KeyCode& k) { return k.character == 0 && k.code >= 0x20 && k.code < 0x80; }

// Where the run of keys from `from` on that each type one byte of ASCII ends, and those
// bytes copied out.
std::size_t oneByteRunEnd(const KeyCode* keys, std::size_t from, std::size_t n) {
    while (from < n && oneByte(keys[from])) ++from;
    return from;
}
std::size_t oneByteRunEnd(PastedBytes keys, std::size_t from, std::size_t n) {
    // A paste's byte is printable ASCII, CR or HT.
    return from + platform::printableAsciiRun(keys.bytes + from, n - from);
}
void copyCodes(const KeyCode* keys, std::size_t from, std::size_t to, std::uint8_t* out) {
    for (std::size_t k = from; k < to; ++k) *out++ = keys[k].code;
}
void copyCodes(PastedBytes keys, std::size_t from, std::size_t to, std::uint8_t* out) {
    std::memcpy(out, keys.bytes + from, to - from);
}

// typeRun for keys given as KeyCodes or as PastedBytes.
template <typename Keys>
void typeKeys(Keys keys, std::size_t n) {
    if (n == 0) return;
    if (n == 1) {
        typeKey(keys[0]);
        return;
    }
    EditorState& e = ed();
    FileSlot& s = slot();
    const TextView old = activeText();
    for (std::size_t i = 0; i < n; ++i) {
        // Only a character of its own in a code page 437 text can be one.
        if (old.utf8 || keys[i].character == 0) continue;
        if (whatKeyTypes(keys[i], old.lineEnd, old.utf8).kind != Typed::Alone) continue;
        // The keys before it, it, and those after it. Every key but the first meets the
        // insert state as it stands now (an Ins queued behind them was counted when it
        // was struck), as each of them one by one would.
        typeKeys(keys, i);
        if (i > 0) readShiftFlags();
        typeKey(keys[i]);
        readShiftFlags();
        typeKeys(keys + i + 1, n - i - 1);
        return;
    }
    const Offset start = s.cursor;
    // The first key meets the insert state the main loop read before the keys came; each
    // later one the state as a poll before it reads it now (an Ins queued behind the keys
    // was already counted when it was struck).
    const std::uint8_t firstMode = e.insertMode;
    const std::uint8_t laterMode = readShiftFlags() & platform::shift::INSERT;

    // The text the keys leave: old[0, start) + typed + old[start + consumed, end). An
    // overwriting key takes the place of the old character the cursor stands on; Enter
    // (and in an LF text the LF key too) puts the text's line break in front of it; every
    // other key goes in in front of it.
    const std::uint8_t lineEnd = old.lineEnd;
    const std::string_view lineBreak = lineBreakBytes(s.lineBreak);
    // Kept from run to run: a paste's reads come one after another.
    static std::vector<std::uint8_t> typed;
    typed.clear();
    typed.reserve(n + n / 8);
    Offset consumed = 0;
    // The longest the text was after any of the keys: one by one, the block grows as far as
    // that (an overwriting character longer than the one it replaces, a shorter one later).
    Offset peak = old.end;
    std::size_t enters = 0;
    std::size_t characters = 0;
    Offset bookmark = s.bookmark;
    bool bookmarkSet = s.bookmarkSet;
    // The bookmark rules of each insertion and deletion, at the cursor as it then stands.
    auto inserted = [&](Offset at, Offset k) {
        if (bookmarkSet && at <= bookmark) bookmark += k;
    };
    auto deleted = [&](Offset at, Offset k) {
        if (!bookmarkSet || at >= bookmark) return;
        if (at + k + 1 < bookmark)
            bookmark -= k;
        else
            bookmarkSet = false;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const KeyCode key = keys[i];
        if (oneByte(key) && (i == 0 ? firstMode : laterMode)) {
            // Most of a paste: printable bytes inserted one after another, a bookmark at
            // or behind the cursor moving on with each.
            const std::size_t j = laterMode ? oneByteRunEnd(keys, i + 1, n) : i + 1;
            inserted(start + typed.size(), j - i);
            const std::size_t at = typed.size();
            typed.resize(at + (j - i));
            copyCodes(keys, i, j, typed.data() + at);
            characters += j - i;
            peak = std::max(peak, old.end - consumed + typed.size());
            i = j - 1;
            continue;
        }
        Typed t;
        if (oneByte(key)) {  // overwriting
            t.kind = Typed::Character;
            t.bytes[0] = key.code;
            t.length = 1;
        } else {
            t = whatKeyTypes(key, lineEnd, old.utf8);
        }
        const Offset cursor = start + typed.size();
        if (t.kind == Typed::Nothing) continue;
        if (t.kind == Typed::LineBreak) {
            inserted(cursor, lineBreak.size());
            typed.insert(typed.end(), lineBreak.begin(), lineBreak.end());
            ++enters;
            peak = std::max(peak, old.end - consumed + typed.size());
            continue;
        }
        ++characters;
        const Offset at = start + consumed;  // the old character under the cursor
        const bool inserting = (i == 0 ? firstMode : laterMode) != 0;
        const bool overwrite = !inserting && at < old.end && old.at(at) != lineEnd &&
                               (t.bytes[0] != TAB || old.at(at) == TAB);
        if (overwrite) {
            const Offset replaced = nextCharacter(old, at) - at;
            consumed += replaced;
            // A bookmark after the character moves with the bytes behind it.
            if (t.length > replaced) inserted(cursor + 1, t.length - replaced);
            if (t.length < replaced) deleted(cursor + t.length, replaced - t.length);
        } else {
            inserted(cursor, t.length);
        }
        if (t.length == 1)
            typed.push_back(t.bytes[0]);
        else
            typed.insert(typed.end(), t.bytes, t.bytes + t.length);
        peak = std::max(peak, old.end - consumed + typed.size());
    }

    if (!growTextBlock(peak) || !replaceBytes(start, consumed, typed.data(), typed.size())) {
        for (std::size_t i = 0; i < n; ++i) {
            e.insertMode = i == 0 ? firstMode : laterMode;
            typeKey(keys[i]);
        }
        return;
    }
    if (typed.empty() && consumed == 0) return;  // keys that typed nothing changed nothing
    s.redrawFlags |= redraw::MODIFIED;
    if (characters) s.redrawFlags |= redraw::CURSOR_LINE;
    s.bookmark = bookmark;
    s.bookmarkSet = bookmarkSet;
    // Each Enter took the cursor a row down, or scrolled the window on its last row, and
    // brought the columns back to the line's start; between them the columns only grow,
    // so one placement at the end scrolls as far right as the keys did one by one. The
    // window's top follows from the row (an LF that joined a lone CR before the cursor
    // moved the line's start with it).
    int row = s.cursorRow;
    if (enters) {
        row = static_cast<int>(std::min<std::size_t>(e.lastTextRow, static_cast<std::size_t>(row) + enters));
        s.lineNumber += enters;
        s.hScroll = 0;
        e.undoCount = 0;  // the move down of a line break forgets what Del removed
        s.redrawFlags |= redraw::WINDOW;
    }
    setWindowForCursor(start + typed.size(), row);
}

}  // namespace

void typeKey(const KeyCode& key) {
    if (key.character)
        typeCharacter(key.character);
    else
        typeChar(key.code);
}

void typeRun(const KeyCode* keys, std::size_t n) { typeKeys(keys, n); }

void typePastedRun(const char* bytes, std::size_t n, std::uint16_t paste) { typeKeys(PastedBytes{bytes, paste}, n); }

}  // namespace core
