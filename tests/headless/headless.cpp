/*
 * Turns short test scripts into queued events and feeds them to a simulated PC one per wait, so
 * that editor code runs with no person at the keys. The scripting calls only append to script_;
 * nothing reaches the PC until start() or run() enters the editor and it calls back into
 * waitForInput(). An empty script makes that call return false, and the PowerOff exception which
 * ends the run is caught in runGuarded(). Text can be placed straight into the editor's current
 * slot between runs, and text(), row() and everything() read the outcome back. The editor's state
 * is reached through core::ed() and core::slot(), not held in the Headless object.
 */
#include "tests/headless/headless.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "core/line_counting.h"
#include "core/line_rules.h"
#include "core/text_buffer.h"
#include "app/main_loop.h"
#include "platform/pc/keystrokes.h"

namespace headless {

using platform::pc::Key;
using platform::pc::Modifiers;
namespace shift = platform::pc::shift;

namespace {

struct Named {
    std::string_view name;
    Key key;
};
// Matched exactly, capitals included. Space and single characters are not listed, because
// keyByName() makes them with charKeystroke() instead.
constexpr Named NAMED_KEYS[] = {
    {"F1", Key::F1},       {"F2", Key::F2},       {"F3", Key::F3},     {"F4", Key::F4},
    {"F5", Key::F5},       {"F6", Key::F6},       {"F7", Key::F7},     {"F8", Key::F8},
    {"F9", Key::F9},       {"F10", Key::F10},     {"F11", Key::F11},   {"F12", Key::F12},
    {"Home", Key::Home},   {"Up", Key::Up},       {"PgUp", Key::PgUp}, {"Left", Key::Left},
    {"Right", Key::Right}, {"End", Key::End},     {"Down", Key::Down}, {"PgDn", Key::PgDn},
    {"Ins", Key::Ins},     {"Del", Key::Del},     {"Enter", Key::Enter}, {"Esc", Key::Esc},
    {"Backspace", Key::Backspace}, {"Tab", Key::Tab},
};

// Modifiers does not say which Shift is held, so a name with S- reports the left one; the right
// one is reached through press("RShift").
std::uint8_t flagsOf(const Modifiers& m) {
    return static_cast<std::uint8_t>((m.shift ? shift::LEFT_SHIFT : 0) |
                                     (m.ctrl ? shift::CTRL : 0) | (m.alt ? shift::ALT : 0));
}

// Throws as the script is written, so a misspelt modifier fails at the press() or release() call
// and not in the middle of a run.
std::uint8_t modifierBit(std::string_view name) {
    if (name == "Shift") return shift::LEFT_SHIFT;
    if (name == "RShift") return shift::RIGHT_SHIFT;
    if (name == "Ctrl") return shift::CTRL;
    if (name == "Alt") return shift::ALT;
    throw std::invalid_argument("no such modifier: " + std::string(name));
}

}  // namespace

// Strips prefixes in whatever order they come, then looks up what is left. "C-KP-Home" sets ctrl,
// then keypad, and ends as "Home". Empty when the rest names no key or the key has no keystroke
// with those modifiers.
std::optional<std::pair<std::uint16_t, std::uint8_t>> keyByName(std::string_view name) {
    Modifiers mods;
    bool keypad = false;
    for (;;) {
        // The length must exceed the prefix, so that something is left to be the key: "C--" is
        // Ctrl with a minus, while "C-" alone is not taken apart and names no key.
        if (name.size() > 2 && name.substr(0, 2) == "S-") mods.shift = true;
        else if (name.size() > 2 && name.substr(0, 2) == "C-") mods.ctrl = true;
        else if (name.size() > 2 && name.substr(0, 2) == "A-") mods.alt = true;
        else if (name.size() > 3 && name.substr(0, 3) == "KP-") { keypad = true; name.remove_prefix(1); }
        else break;
        // Shared by all four prefixes; KP- has one character more and has already dropped it in
        // its own branch.
        name.remove_prefix(2);
    }
    std::optional<std::uint16_t> word;
    for (const Named& n : NAMED_KEYS)
        if (n.name == name) word = platform::pc::keystroke(n.key, mods, !keypad);
    // The keypad flag plays no part from here on: it matters only to the named keys above.
    if (!word && name == "Space") word = platform::pc::charKeystroke(' ', mods);
    if (!word && name.size() == 1) word = platform::pc::charKeystroke(name[0], mods);
    if (!word) return std::nullopt;
    return std::pair{*word, flagsOf(mods)};
}

// Also cuts: a text longer than the width loses its end, so "abcdef" at width 4 becomes "abcd".
std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string shown(const std::string& text) {
    std::string out;
    for (const char c : text)
        out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == '\t' ? "\\t" : std::string(1, c);
    return out;
}

// Names that differ only in punctuation come out the same: "a-b" and "a b" both give "a_b", which
// would clash as test names. The cast is needed because isalnum is undefined for a negative char.
std::string caseName(std::string_view name) {
    std::string n(name);
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

// Not delegating to the constructor below: naming hostFiles in a delegating call would
// reach a member of an object whose life has not begun.
Headless::Headless(int columns, int rows)
    : machine(pc.machine(blocks, hostFiles, hostPrograms, hostPrinter)) {
    attach(columns, rows);
}

Headless::Headless(platform::DosFiles& files, int columns, int rows)
    : machine(pc.machine(blocks, files, hostPrograms, hostPrinter)) {
    attach(columns, rows);
}

// The size is set first, so the frontend is attached to a PC that already has its final rows and
// columns. The constructors that take an adapter model attach without this step and keep the size
// the model brings.
void Headless::attach(int columns, int rows) {
    pc.setTextSize(columns, rows);
    pc.attach(this);
}

Headless::~Headless() {
    // A destructor's body runs before the members are destroyed, so blocks still holds the text
    // here. Both files are settled, since either may have a count under way.
    core::ed().active.lineIndex.settle();
    core::ed().other.lineIndex.settle();
}

Headless::Headless(const platform::pc::AdapterModel& model, const platform::pc::Chipset& chipset)
    : pc(model, chipset), machine(pc.machine(blocks, hostFiles, hostPrograms, hostPrinter)) {
    pc.attach(this);
}

// An empty chipset name stands for the default one of the named adapter model.
Headless::Headless(std::string_view model, std::string_view chipset)
    : Headless(platform::pc::adapterModel(model).value(),
               platform::pc::chipset(chipset.empty() ? platform::pc::adapterModel(model)->defaultChipset
                                                     : chipset)
                   .value()) {}

// An unknown name throws, but the keys before it in the same string are already in the script by
// then.
Headless& Headless::keys(std::string_view names) {
    std::size_t i = 0;
    while (i < names.size()) {
        while (i < names.size() && names[i] == ' ') ++i;
        std::size_t j = i;
        while (j < names.size() && names[j] != ' ') ++j;
        // Blanks at the end of the string leave j equal to i, and no empty name is looked up.
        if (j > i) {
            const std::string_view name = names.substr(i, j - i);
            // Seen as unsigned bytes, because a plain char may be negative and would then fail the
            // comparisons with 0x80.
            const auto* b = reinterpret_cast<const std::uint8_t*>(name.data());
            // Three readings, in this order: a lone high byte, then a name that is exactly one
            // UTF-8 character, then a key name. The two bytes C3 A9 take the second way. Two such
            // characters without a blank between them reach keyByName() and throw, as does one
            // behind a prefix such as A-.
            if (name.size() == 1 && b[0] >= 0x80) {
                type(name);  // a code page 437 byte, as Alt and the numeric pad type it
            } else if (b[0] >= 0x80 && core::utf8Length(b, 0, name.size()) == name.size()) {
                typeCharacters(name);
            } else {
                const auto key = keyByName(name);
                if (!key) throw std::invalid_argument("no such key: " + std::string(name));
                script_.push_back(KeyEvent{key->first, key->second});
            }
        }
        i = j;
    }
    return *this;
}

Headless& Headless::type(std::string_view text) {
    for (char c : text) {
        const auto b = static_cast<std::uint8_t>(c);
        std::optional<std::uint16_t> word;
        if (c == '\r') word = platform::pc::keystroke(Key::Enter, {});
        else if (c == '\t') word = platform::pc::keystroke(Key::Tab, {});
        else if (c == '\x1b') word = platform::pc::keystroke(Key::Esc, {});
        else if (c == '\b') word = platform::pc::keystroke(Key::Backspace, {});
        else word = platform::pc::charKeystroke(c);
        // A character with no keystroke of its own is entered as Alt and the numeric pad would
        // give it. No held flags are recorded, even for a capital letter.
        script_.push_back(KeyEvent{word.value_or(platform::pc::altNumpadKeystroke(b)), 0});
    }
    return *this;
}

// Goes by the length of each character: one byte is left to type(), a longer one is decoded and
// queued with the character beside its code page byte. The loop moves on by that length, so it
// relies on utf8Length() giving at least 1.
Headless& Headless::typeCharacters(std::string_view utf8) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(utf8.data());
    for (std::size_t p = 0; p < utf8.size();) {
        const std::size_t n = core::utf8Length(b, p, utf8.size());
        if (n == 1) {
            type(utf8.substr(p, 1));
        } else {
            const char32_t c = core::utf8Decode(b, p, n);
            script_.push_back(KeyEvent{core::cp437ByteOf(c), 0, c});
        }
        p += n;
    }
    return *this;
}

Headless& Headless::burst(std::string_view text) {
    // type() appends nothing but KeyEvents, which is why the std::get below cannot throw. An empty
    // text still queues a Burst with no words, and that uses up one wait.
    Headless scratch;  // only for its script parsing
    scratch.type(text);
    Burst b;
    for (const Event& e : scratch.script_) b.words.push_back(std::get<KeyEvent>(e).word);
    script_.push_back(std::move(b));
    return *this;
}

// Words and characters are filled in step, one of each per key. Held flags are not carried over:
// S-Left gives its Shift word, but no Shift flag goes with it. A wrong name throws in the scratch
// object and leaves this script as it was.
Headless& Headless::queue(std::string_view names, bool pasted) {
    Headless scratch;
    scratch.keys(names);
    Burst b;
    b.pasted = pasted;
    for (const Event& e : scratch.script_) {
        b.words.push_back(std::get<KeyEvent>(e).word);
        b.characters.push_back(std::get<KeyEvent>(e).character);
    }
    script_.push_back(std::move(b));
    return *this;
}

Headless& Headless::paste(std::string_view text) {
    burst(text);
    // burst() has just appended its event, so the last entry of the script is the one to mark.
    std::get<Burst>(script_.back()).pasted = true;
    return *this;
}

// The parts "ab", "cd" and "" get more = true, true, false. waitForInput() uses that flag to keep
// all three under one paste number.
Headless& Headless::pasteInParts(const std::vector<std::string>& parts) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        paste(parts[i]);
        std::get<Burst>(script_.back()).more = i + 1 < parts.size();
    }
    return *this;
}

Headless& Headless::keystroke(std::uint16_t word) {
    script_.push_back(KeyEvent{word, 0});
    return *this;
}

// The mask says which shift bits the event touches and the flags give their new state: press()
// sends the bit in both, release() sends it in the mask alone.
Headless& Headless::press(std::string_view modifier) {
    const std::uint8_t bit = modifierBit(modifier);
    script_.push_back(ShiftEvent{bit, bit, false});
    return *this;
}

Headless& Headless::release(std::string_view modifier) {
    script_.push_back(ShiftEvent{0, modifierBit(modifier), false});
    return *this;
}

Headless& Headless::toggleCapsLock() {
    // Only the mask is stored; the new state is worked out when the event is fed, as Caps Lock may
    // have changed by then.
    script_.push_back(ShiftEvent{0, shift::CAPS_LOCK, true});
    return *this;
}

Headless& Headless::moveMouse(int dx, int dy) {
    // Buttons of -1 leave them as they are; 0 would mean all of them up.
    script_.push_back(MouseEvent{dx, dy, -1, 0});
    return *this;
}

Headless& Headless::mouseButtons(std::uint8_t mask) {
    script_.push_back(MouseEvent{0, 0, mask, 0});
    return *this;
}

Headless& Headless::mouseClick(std::uint8_t mask) {
    script_.push_back(MouseEvent{0, 0, mask, 0, true});
    return *this;
}

Headless& Headless::wheel(int notches) {
    script_.push_back(MouseEvent{0, 0, -1, notches});
    return *this;
}

// A check is an event like the others and takes a wait to itself, so the editor has dealt with the
// earlier events and come back for more before it runs.
Headless& Headless::then(std::function<void()> check) {
    script_.push_back(std::move(check));
    return *this;
}

bool Headless::waitForInput(platform::pc::Pc& p) {
    if (script_.empty()) return false;
    // Taken off the queue before it is acted on, so a check may append further events, and
    // runGuarded() does not count a check that has already begun.
    Event e = std::move(script_.front());
    script_.pop_front();
    if (auto* k = std::get_if<KeyEvent>(&e)) {
        // A typed character takes the shift flags as they stand. Flags from a key name are added
        // to those, so a modifier held by press() stays in force during a key such as C-a.
        if (k->character)
            p.pushKey(k->word, p.shiftFlags(), k->character);
        else if (k->heldFlags)
            p.pushKey(k->word, static_cast<std::uint8_t>(k->heldFlags | p.shiftFlags()));
        else
            p.pushKey(k->word);
    } else if (auto* b = std::get_if<Burst>(&e)) {
        // Only the first part of a paste takes a new number. Parts "ab" and "cd" both carry 1, and
        // the next paste carries 2. The counter has 16 bits, so after 65535 it wraps to 0 and is
        // moved on to 1, which keeps 0 from being used as a paste's number.
        if (b->pasted && !pasteGoesOn_ && ++pastes_ == 0) pastes_ = 1;
        // inputArriving() reports this until the last part is fed. A burst that is not pasted
        // clears it too; other events leave it alone.
        pasteGoesOn_ = b->pasted && b->more;
        for (std::size_t i = 0; i < b->words.size(); ++i) {
            const std::uint16_t word = b->words[i];
            // burst() leaves characters empty, so an index past its end means no character.
            const char32_t character = i < b->characters.size() ? b->characters[i] : 0;
            if (b->pasted) {
                p.pushPastedKey(word, pastes_, character);
            } else if (character) {
                p.pushKey(word, p.shiftFlags(), character);
            } else {
                p.pushKey(word);
            }
        }
    } else if (auto* s = std::get_if<ShiftEvent>(&e)) {
        if (s->toggle) {
            // Exclusive or flips the masked bit against its present state: off becomes on, on
            // becomes off.
            p.setShiftKeys(static_cast<std::uint8_t>(p.shiftFlags() ^ s->mask), s->mask);
        } else {
            p.setShiftKeys(s->flags, s->mask);
        }
    } else if (auto* m = std::get_if<MouseEvent>(&e)) {
        // The order matters within one event: motion comes before the buttons, so a press lands at
        // the new place, and the release comes last. mouseClick(1) thus sets the buttons to 1 and
        // then to 0 in a single wait.
        if (m->dx || m->dy) p.moveMouse(m->dx, m->dy);
        if (m->buttons >= 0) p.setMouseButtons(static_cast<std::uint8_t>(m->buttons));
        if (m->wheel) p.turnWheel(m->wheel);
        if (m->release) p.setMouseButtons(0);
    } else {
        // Whatever is left must be a check. A new kind of Event without a branch above would end
        // here and throw std::bad_variant_access.
        std::get<std::function<void()>>(e)();
    }
    return true;
}

// False means the PC powered off, true that the body returned by itself. Any other exception goes
// through to the test.
bool Headless::runGuarded(const std::function<void()>& body) {
    try {
        body();
    } catch (const platform::pc::PowerOff&) {
        return false;
    }
    // The editor ended by itself. A check still waiting in the script would never run, and
    // the test would pass without it.
    const auto unrun = std::count_if(script_.begin(), script_.end(), [](const Event& e) {
        return std::holds_alternative<std::function<void()>>(e);
    });
    // Keys left over are accepted without complaint; only checks count.
    if (unrun > 0)
        throw std::logic_error("the editor ended with " + std::to_string(unrun) +
                               " check(s) of the script not run");
    return true;
}

bool Headless::start(std::optional<std::string> firstArgument) {
    app::StartUpRequest request;
    if (firstArgument) request.fileNames.push_back(*firstArgument);
    return start(request);
}

bool Headless::start(const app::StartUpRequest& request) {
    return runGuarded([&] { app::startUp(machine, request); });
}

// Takes no machine and no request: it goes on with the editor that start() set up, so start() has
// to come first.
bool Headless::run() {
    return runGuarded([] { app::mainLoop(); });
}

void Headless::startWith(std::string_view textWithCursor, std::string_view keyNames) {
    // With nothing scripted yet, this ends at the editor's first wait and its false result is
    // ignored. Events queued before startWith() would be used up here, before the text is in
    // place.
    start();
    setText(textWithCursor);
    keys(keyNames);
    run();
}

void Headless::setText(std::string_view textWithCursor, core::LineBreak lineBreak) {
    // Set before the text is placed, because placeText() counts lines by the slot's line break.
    core::slot().lineBreak = lineBreak;
    setText(textWithCursor);
}

void Headless::setText(std::string_view textWithCursor, core::LineBreak lineBreak,
                       core::Charset charset) {
    core::slot().charset = charset;
    setText(textWithCursor, lineBreak);
}

void Headless::setText(std::string_view textWithCursor) {
    std::string bytes(textWithCursor);
    // Only the first '|' is the mark; later ones stay in the text. "ab|c" becomes "abc" with the
    // cursor at 2, and without a mark the cursor is at 0.
    const std::size_t mark = bytes.find('|');
    core::Offset cursor = 0;
    if (mark != std::string::npos) {
        bytes.erase(mark, 1);
        cursor = mark;
    }
    placeText(std::move(bytes), cursor);
}

void Headless::setBytes(std::string_view bytes) { placeText(std::string(bytes), 0); }

void Headless::placeText(std::string bytes, core::Offset cursor) {
    core::FileSlot& s = core::slot();
    // Must come before the resize: a count still running would be reading the block as it changes.
    s.lineIndex.settle();
    const std::size_t size = bytes.size();
    // As a load places it: with the room in front of it.
    const core::Offset room = core::roomInFrontFor(size);
    if (!blocks.resize(s.textBlock, room + size)) throw std::runtime_error("no memory for the text");
    s.front = room;
    // The address is asked for only after the resize and the new front, since both decide where
    // the text begins. An empty text has nothing to copy.
    if (size) std::memcpy(core::textBytes(), bytes.data(), size);
    s.textEnd = size;
    // Equal to textEnd, so the text starts with no spare room behind it.
    s.capacity = size;
    s.hScroll = 0;
    // A marked block and a bookmark are places in the old text and mean nothing in the new one.
    s.marking = false;
    s.bookmarkSet = false;
    core::indexNewText();
    // Counted here byte by byte, not with the line rules' fast count that tests check.
    const char lineEnd = static_cast<char>(core::lineEndByte(s.lineBreak));
    // Lines count from 1, and only line ends before the cursor add to it. With line ends at
    // offsets 1 and 3 and the cursor at 3, the result is 2.
    s.lineNumber = 1;
    for (std::size_t i = 0; i < cursor; ++i) s.lineNumber += bytes[i] == lineEnd;
    core::setWindowForCursor(cursor, core::ed().lastTextRow);
    s.redrawFlags = core::redraw::WINDOW | core::redraw::FILE_NAME;
}

std::string Headless::text() const {
    const core::FileSlot& s = core::ed().active;
    const auto* bytes = reinterpret_cast<const char*>(core::textBytesOf(s));
    return std::string(bytes, s.textEnd);
}


namespace {

// The int{} around a field makes it print as a number; a byte-sized one would otherwise come out
// as a character.
void describeSlot(std::ostringstream& o, const char* name, const core::FileSlot& s) {
    o << name << ": textEnd " << s.textEnd << " capacity " << s.capacity << " cursor " << s.cursor
      << " topLine " << s.topLine << " hScroll " << s.hScroll << " lineNumber " << s.lineNumber
      << " bookmark " << s.bookmark << (s.bookmarkSet ? " set" : " unset") << " wantedColumn "
      << s.wantedColumn << " prevCursorRow " << s.prevCursorRow << " redrawFlags "
      << int{s.redrawFlags} << " cursorCol " << s.cursorCol << " cursorRow " << s.cursorRow
      << " marking " << s.marking << " block " << s.blockStart << "-" << s.blockEnd
      << " markAnchor " << s.markAnchor << " count " << s.countFrom << "+" << s.countLength
      << " firstTextRow " << s.firstTextRow << "\n";
}

}  // namespace

// Everything the keys can have changed, one line a field group, the screen row by row.
std::string Headless::everything() const {
    const core::EditorState& e = core::ed();
    std::ostringstream o;
    // Passed through shown() so that line breaks in the text do not split this line of the report.
    o << "text: " << shown(text()) << "\n";
    describeSlot(o, "active", e.active);
    describeSlot(o, "other", e.other);
    // Only the first undoCount characters of undoChars are printed; what lies behind them is not
    // part of the state.
    o << "splitRow " << e.splitRow << " lastTextRow " << e.lastTextRow << " shiftState "
      << int{e.shiftState} << " insertMode " << int{e.insertMode} << " shown "
      << e.shownPosition.line << ":" << e.shownPosition.column << " undo "
      << shown(std::string(e.undoChars.begin(), e.undoChars.begin() + static_cast<std::ptrdiff_t>(e.undoCount)))
      << "\n";
    for (int r = 0; r < pc.rows(); ++r) {
        o << "row " << r << ": " << row(r) << " |";
        for (int c = 0; c < pc.columns(); ++c) o << ' ' << int{attribute(r, c)};
        o << "\n";
    }
    const auto at = cursor();
    o << "cursor " << at.row << "," << at.column << (at.hidden ? " hidden" : "")
      << (at.tall() ? " tall" : " low") << "\n";
    return o.str();
}

std::string Headless::textWithCursor() const {
    std::string t = text();
    // Gives back what setText() was handed, as long as the text has no '|' of its own. A cursor
    // beyond the text's end would make insert throw std::out_of_range.
    t.insert(core::ed().active.cursor, 1, '|');
    return t;
}

// The result has as many bytes as the screen has columns, so on a screen that is not 80 wide
// padded() needs its width given to match it.
std::string Headless::row(int r) const {
    std::string out;
    for (int c = 0; c < pc.columns(); ++c) {
        const std::uint8_t ch = pc.cell(r, c).character;
        out.push_back(ch == 0 ? ' ' : static_cast<char>(ch));
    }
    return out;
}

}  // namespace headless
