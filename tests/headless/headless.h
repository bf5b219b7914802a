#pragma once
// A frontend for tests: a script of keys and shift-key changes fed to the simulated PC one
// at a time whenever the editor waits, and the PC's screen read back. When the script
// runs out the PC powers off and the test looks at the result.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/main_loop.h"
#include "platform/concrete_only.h"
#include "platform/host/child_programs.h"
#include "platform/host/dos_files.h"
#include "platform/host/memory_blocks.h"
#include "platform/host/spooler_printer.h"
#include "platform/pc/pc.h"

namespace headless {

class Headless final : public platform::pc::Frontend {
public:
    explicit Headless(int columns = 80, int rows = 25);
    // With a file service of the test's own (one that fails on purpose) in place of the
    // host's.
    explicit Headless(platform::DosFiles& files, int columns = 80, int rows = 25);
    // A PC built with this adapter and chipset, in the mode it powers on in.
    Headless(const platform::pc::AdapterModel& model, const platform::pc::Chipset& chipset);
    // By the names of the command line ("ega", "vga+hgc+"; "vesa", "et4000").
    Headless(std::string_view model, std::string_view chipset = "");
    // A line index still being counted reads a text block: it ends before the blocks go.
    ~Headless() override;

    // --- the script ------------------------------------------------------------------
    // Keys by name, blank-separated: F1…F12, Enter, Esc, Tab, Backspace, Del, Ins, Home,
    // End, PgUp, PgDn, Up, Down, Left, Right, Space, a single character; with prefixes
    // S- C- A- for Shift, Ctrl, Alt (held while the key is read) and KP- for the keypad
    // form of a cursor key; a character beyond ASCII (in UTF-8) as typeCharacters gives it,
    // a byte beyond ASCII as type() gives it.
    Headless& keys(std::string_view names);
    // Each character of the text as a key of its own.
    Headless& type(std::string_view text);
    // The UTF-8 text's characters as keys, as the terminal gives them: ASCII as its key,
    // any other character as its code page 437 byte (0 when it has none) with the
    // character itself beside it.
    Headless& typeCharacters(std::string_view utf8);
    // All the text's characters at once, as a paste would queue them.
    Headless& burst(std::string_view text);
    // Keys by name as keys() reads them, all queued at once; `pasted`: as one paste from
    // the terminal, each key carrying the paste's number.
    Headless& queue(std::string_view names, bool pasted = false);
    // All the text's characters at once as one paste from the terminal: each key carries
    // the paste's own number. '\r' is a line break, as the terminal passes every kind.
    Headless& paste(std::string_view text);
    // The same paste as a terminal's reads bring it, part by part: while more of it is on
    // its way (every part but the last) the frontend says so, as the terminal does. An
    // empty last part is the paste's end coming by itself.
    Headless& pasteInParts(const std::vector<std::string>& parts);
    // A raw BIOS keystroke word.
    Headless& keystroke(std::uint16_t word);
    // "Shift" (left), "RShift", "Ctrl", "Alt": held until released; "Caps" toggles.
    Headless& press(std::string_view modifier);
    Headless& release(std::string_view modifier);
    Headless& toggleCapsLock();
    // The mouse: a motion in driver units (8 per cell), the buttons now down (bit 0
    // left), wheel notches (down positive). Each is one event of the script.
    Headless& moveMouse(int dx, int dy);
    Headless& mouseButtons(std::uint8_t mask);
    // Pressed and released again before the editor looks, as one event.
    Headless& mouseClick(std::uint8_t mask);
    Headless& wheel(int notches);
    // Runs when the editor next waits, with the screen as it was shown.
    Headless& then(std::function<void()> check);

    // --- running -----------------------------------------------------------------------
    // Start-up with the given first argument, then the main loop until the script ends.
    // True when the editor ended by itself (QUIT) rather than by running out of keys.
    bool start(std::optional<std::string> firstArgument = std::nullopt);
    // Start-up as the command line asks it.
    bool start(const app::StartUpRequest& request);
    // The main loop again, from the top of a pass, with the keys scripted since.
    bool run();
    // Start-up, then the text as a load would leave it, then the keys by name, run.
    void startWith(std::string_view textWithCursor, std::string_view keyNames);
    // Replaces the active text as a load would, keeping its line break, with the cursor at the '|' of the text
    // when there is one (the '|' is not part of the text).
    void setText(std::string_view textWithCursor);
    // The same, with the line break its file would have given it.
    void setText(std::string_view textWithCursor, core::LineBreak lineBreak);
    // The same, with the line break and the characters its file would have given it.
    void setText(std::string_view textWithCursor, core::LineBreak lineBreak, core::Charset charset);
    // Replaces the active text by these bytes as they stand ('|' too), the cursor at the start.
    void setBytes(std::string_view bytes);
    std::string text() const;            // the active text
    // Everything keys can have changed: the text, both files' fields, the editor's, the
    // screen row by row with its attributes, the cursor; one line a group.
    std::string everything() const;
    std::string textWithCursor() const;  // with '|' at the cursor

    // --- the screen ----------------------------------------------------------------------
    std::string row(int r) const;  // characters as bytes, character 0 shown as a blank
    std::uint8_t character(int r, int c) const { return pc.cell(r, c).character; }
    std::uint8_t attribute(int r, int c) const { return pc.cell(r, c).attribute; }
    platform::pc::CursorView cursor() const { return pc.cursor(); }
    std::uint64_t frames() const { return pc.framesPresented(); }
    // Whether the PC has the mouse reported, as it last told its frontend.
    bool mouseReported() const { return mouseReported_; }
    // Every change of that, in order.
    std::vector<bool> mouseReportChanges;

    platform::pc::Pc pc;
    platform::host::HostMemoryBlocks blocks;
    platform::host::HostDosFiles hostFiles;
    // Child programs with no terminal to hand over, and the host's spooler from the PATH.
    platform::host::HostDosPrograms hostPrograms;
    platform::host::SpoolerPrinter hostPrinter;
    platform::Machine machine;

private:
    void placeText(std::string bytes, core::Offset cursor);
    struct KeyEvent {
        std::uint16_t word;
        std::uint8_t heldFlags;  // shift keys held while it is read
        char32_t character = 0;  // typed text beyond ASCII
    };
    struct Burst {
        std::vector<std::uint16_t> words;
        std::vector<char32_t> characters;  // of each key, as KeyEvent's; empty: none
        bool pasted = false;  // one paste from the terminal: each key carries its number
        bool more = false;    // of a paste: more of it comes after
    };
    struct ShiftEvent {
        std::uint8_t flags, mask;
        bool toggle;
    };
    struct MouseEvent {
        int dx, dy;
        int buttons;  // -1: as they are
        int wheel;
        bool release = false;  // and all buttons up again at once
    };
    using Event = std::variant<KeyEvent, Burst, ShiftEvent, MouseEvent, std::function<void()>>;

    void attach(int columns, int rows);
    void present(const platform::pc::Pc&) override {}
    bool waitForInput(platform::pc::Pc& pc) override;
    bool inputArriving() const override { return pasteGoesOn_; }
    void wantMouse(bool on) override {
        mouseReported_ = on;
        mouseReportChanges.push_back(on);
    }
    bool mouseReported_ = false;
    bool runGuarded(const std::function<void()>& body);

    std::deque<Event> script_;
    std::uint16_t pastes_ = 0;
    bool pasteGoesOn_ = false;  // the last part fed was not its paste's last
};

// The text filled with blanks to a screen row's width, as row() reads it.
std::string padded(std::string text, std::size_t width = 80);

// A case's readable name as a test name: letters and digits kept, the rest '_'.
std::string caseName(std::string_view name);
// The bytes with CR, LF and Tab written as \r, \n and \t, for a failure message.
std::string shown(const std::string& text);

// The BIOS word of a key name as keys() reads it, and the shift flags held with it.
std::optional<std::pair<std::uint16_t, std::uint8_t>> keyByName(std::string_view name);

}  // namespace headless
