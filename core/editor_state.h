#pragma once
// The one global record of the editor and the per-file record that travels with a file
// when the two files are exchanged.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/line_index.h"
#include "platform/machine.h"

namespace core {

// A byte offset into a text.
using Offset = std::size_t;
// A display column within a line (Tabs expanded), counted from the line's start.
using DisplayColumn = std::size_t;

inline constexpr std::size_t BLOCK_STEP = 1024;
inline constexpr std::size_t TAB_WIDTH = 8;
inline constexpr std::size_t UNDO_MAX = 128;
inline constexpr std::size_t LINE_UNDO_MAX = 256;        // bytes one DEL LINE or DEL EOL keeps
inline constexpr std::size_t CLIPBOARD_FIRST_SIZE = 1024;  // the clipboard's block at its first use
inline constexpr std::size_t SEARCH_TEXT_MAX = 63;         // find and replacement texts

// RedrawFlags bits.
namespace redraw {
inline constexpr std::uint8_t WINDOW = 0x01;       // repaint the whole window
inline constexpr std::uint8_t CURSOR_LINE = 0x04;  // the cursor's line changed
inline constexpr std::uint8_t FILE_NAME = 0x20;    // draw the file name again
inline constexpr std::uint8_t MODIFIED = 0x80;     // the text differs from the file on disk
}  // namespace redraw

// Asked when a device fails under a file call; a command that talks to another device puts
// its own question in critErrQuestion while it runs.
inline constexpr std::string_view DRIVE_QUESTION = "Drive not ready:  retry? (Y/N)";

// The numbers the status line shows for the cursor. They are compared with the numbers due,
// not with the cursor's cell: a command can change the line or the column (hScroll
// included) and leave the cursor on the cell where it stood.
struct ShownPosition {
    std::size_t line = 0;           // 0: nothing shown; the next chance draws the numbers
    std::size_t column = 0;         // the column as shown, cursorCol + hScroll + 1
    bool operator==(const ShownPosition&) const = default;
};
// Marks the status numbers as not shown, so that the next chance draws them.
inline constexpr ShownPosition POSITION_UNKNOWN{};

// What ends a line in a text: CR (with an LF right after it belonging to the break), or a
// lone LF. Decided when the text's file is read; no byte is ever converted.
enum class LineBreak : std::uint8_t { Cr, Lf };

// What a text's bytes are: one character each, drawn as their code page 437 glyph, or the
// characters of UTF-8, where a valid sequence is one character and any other byte is one
// character of its own, drawn as its code page 437 glyph. Decided when the text's file is
// read, like its line break; no byte is ever converted.
enum class Charset : std::uint8_t { Cp437, Utf8 };

struct FileSlot {
    std::string fileName;            // full path; empty: the text has no name
    LineBreak lineBreak = LineBreak::Cr;  // the text's line break; travels with the text
    Charset charset = Charset::Cp437;     // its characters; travels with the text too
    std::optional<platform::FileInfo> onDisk;  // its file as last read or written; none: none
    platform::BlockHandle textBlock = platform::NO_BLOCK;  // NO_BLOCK: slot never used
    Offset textEnd = 0;              // bytes of text
    Offset capacity = 0;             // bytes the text may hold before its block must grow
    // Bytes of the block in front of the text: room that an edit near the start fills or
    // leaves by moving the few bytes in front of it instead of all those behind it. The
    // block holds front + capacity bytes at least.
    Offset front = 0;
    Offset cursor = 0;               // offset of the cursor, 0 … textEnd
    Offset topLine = 0;              // offset of the line start shown on firstTextRow
    DisplayColumn hScroll = 0;       // display columns hidden at the left; a multiple of 8
    std::size_t lineNumber = 1;      // 1-based line of the cursor
    Offset bookmark = 0;             // offset saved by PUSH
    bool bookmarkSet = false;        // bookmark is valid
    int wantedColumn = 0;            // screen column (after hScroll) vertical moves keep
    int prevCursorRow = 0;           // cursorRow at the previous main-loop pass
    std::uint8_t redrawFlags = 0;    // redraw:: bits
    int cursorCol = 0;               // screen column of the cursor, 0-based
    int cursorRow = 1;               // absolute screen row of the cursor, 0-based
    bool marking = false;            // MARK is on
    Offset blockStart = 0;           // first offset of the marked block
    Offset blockEnd = 0;             // offset just past the marked block
    Offset markAnchor = 0;           // cursor offset when MARK was switched on
    Offset countFrom = 0;            // start of the stretch whose line ends are counted
    Offset countLength = 0;          // length of that stretch
    int firstTextRow = 1;            // screen row of the window's first text line
    LineIndex lineIndex;             // line breaks per piece of the text, kept by every change
};

// The find and replacement texts, kept from one search command to the next.
struct SearchState {
    std::string findText;     // the last find text, 0 … SEARCH_TEXT_MAX bytes, never a CR
    bool ignoreCase = false;  // a Shift key was down when the " Find: " prompt last closed
    std::string replaceText;  // the last replacement, 0 … SEARCH_TEXT_MAX bytes, never a CR
};

struct EditorState {
    FileSlot active;                 // the file every command works on
    FileSlot other;                  // the second file, exchanged in by SWAP

    // Screen (set by setupScreen).
    int splitRow = 1;                // 1: one window; else first text row of the lower window
    int screenColumns = 80;          // screen width in cells
    int screenRows = 25;             // screen height in cells
    int lastTextRow = 23;            // last row with text; the bar is on lastTextRow + 1
    std::uint8_t textAttr = 0x17;
    std::uint8_t highlightAttr = 0x70;
    std::uint8_t messageAttr = 0x0C;
    std::uint8_t shiftState = 0xFF;  // shift-flag byte at the last poll; 0xFF: none seen
    std::uint8_t insertMode = 0x80;  // 0x80 insert, 0 overwrite
    ShownPosition shownPosition = POSITION_UNKNOWN;  // the numbers the status line shows
    int statusNameRoom = -1;         // cells the file name was last given on the status line
    char filesLabelDigit = '2';      // first character of the Ctrl-F8 label
    std::uint16_t droppedPaste = 0;  // the rest of this paste is thrown away as it comes
    bool memoryShort = false;        // an edit found no memory; said once its key is done
    LineBreak newTextBreak = LineBreak::Cr;  // of new and empty texts (Lf under --lf)
    Charset newTextCharset = Charset::Cp437;  // of new and empty texts (Utf8 under --lf)
    // The mouse driver, as the first pop-up list of the run found it.
    bool mouseDecided = false;       // a list has looked at the mouse
    bool mousePresent = false;       // a driver with at least one button answered
    bool mouseWheel = false;         // and it reports the wheel

    // Shared by both files.
    // Bytes removed by Del, in order: UNDO_MAX characters, of up to four bytes in a UTF-8 text.
    std::array<std::uint8_t, UNDO_MAX * 4> undoChars{};
    std::size_t undoCount = 0;       // bytes in undoChars
    platform::BlockHandle clipboard = platform::NO_BLOCK;  // last CUT or COPY; none before the first
    std::size_t clipboardLength = 0;                       // bytes in clipboard; 0: empty
    bool lineUndoWhole = false;      // the last line deletion was DEL LINE (not DEL EOL)
    // What it removed: at most LINE_UNDO_MAX characters, of up to four bytes in a UTF-8 text.
    std::size_t lineUndoLength = 0;  // bytes in lineUndoText
    std::array<std::uint8_t, LINE_UNDO_MAX * 4> lineUndoText{};
    SearchState search;
    std::string_view critErrQuestion = DRIVE_QUESTION;  // the retry question of a failed device
};

// The one editor state and the machine it runs on, both set up by startUp.
EditorState& ed();
FileSlot& slot();  // ed().active
platform::Machine& machine();
void attachMachine(platform::Machine& m);

// The active text's bytes. They may move with every change of the text (an edit near the
// start moves the bytes in front of it, a growing block moves whole): ask again after one.
std::uint8_t* textBytes();
// The text of either file.
std::uint8_t* textBytesOf(const FileSlot& s);

}  // namespace core
