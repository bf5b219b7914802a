// ROWS (Alt-F2) and COLUMNS (Alt-F8): a list of the modes the adapter has, then the mode.
#include "modes/commands.h"

#include <cstdint>

#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "modes/hercules_modes.h"
#include "modes/text_modes.h"
#include "prompt/pop_up_list.h"
#include "screen/adapter.h"
#include "screen/setup_screen.h"
#include "screen/video.h"

namespace modes {
namespace {

constexpr int LIST_ROW = 7, LIST_COLUMN = 7;

constexpr char EGA_ROWS[] = "12 rows\0" "25 rows\0" "29 rows\0" "43 rows\0";
constexpr char VGA_ROWS[] = "14 rows\0" "25 rows\0" "32 rows\0" "50 rows\0";
constexpr char SVGA_ROWS[] = "25 rows\0" "30 rows\0" "43 rows\0" "50 rows\0" "60 rows\0";
constexpr char HERCULES_ROWS[] = "25 rows\0" "29 rows\0" "43 rows\0";
constexpr char COLUMNS[] = "40 columns\0" "80 columns\0" "132 columns\0";
// The same list ended after "80 columns".
constexpr char CGA_COLUMNS[] = "40 columns\0" "80 columns\0";
constexpr char HERCULES_COLUMNS[] = "80 columns\0" "90 columns\0";

// The row requests of the EGA and VGA lists, by position: the same four for both; a VGA
// shows more rows with the same fonts.
constexpr int ROW_REQUESTS[] = {12, 25, 29, 43};
constexpr int COLUMN_REQUESTS[] = {40, 80, 132};

bool isEga(std::uint16_t code) { return code == 0x0001 || code == 0x0100; }
bool isVga(std::uint16_t code) { return code == 0x0003 || code == 0x0300; }
// HGC+ and InColor, and the other identifications of a card with the retrace bit.
bool isHerculesWithRamFont(std::uint16_t code) {
    return code >= 0x0090 && code <= 0x00F0 && (code & 0x0F) == 0;
}

// The cursor keeps its text position; below the last text row it is shown on it, and past
// the last column (a mode with fewer columns) the line scrolls until it is on the screen.
// The mode set cleared the bottom row: the function-key bar comes back at the next poll
// even where the keyboard never showed the Alt key of the command as held.
void keepCursorOnScreen() {
    screen::setupScreen();
    core::FileSlot& s = core::slot();
    core::EditorState& e = core::ed();
    if (s.cursorRow >= e.lastTextRow) core::setWindowForCursor(s.cursor, e.lastTextRow);
    if (s.cursorCol >= e.screenColumns) {
        core::computeCursorColumn();
        s.wantedColumn = s.cursorCol;
    }
    e.shiftState = 0xFF;
}

}  // namespace

Outcome rowsCommand() {
    screen::hideCursor();
    const std::uint16_t code = screen::adapterCode();
    const bool wide = core::ed().screenColumns > 100;
    const char* list = nullptr;
    if ((isEga(code) || isVga(code)) && wide) list = SVGA_ROWS;
    else if (isEga(code)) list = EGA_ROWS;
    else if (isVga(code)) list = VGA_ROWS;
    else if (isHerculesWithRamFont(code)) list = HERCULES_ROWS;
    if (!list) return Outcome::CarryOn;
    const prompt::PopupResult chosen = prompt::chooseFromStrings(list, LIST_ROW, LIST_COLUMN, 0);
    if (chosen.kind == prompt::CloseKind::Esc) return Outcome::CarryOn;
    const std::size_t item = chosen.selected;
    if (list == SVGA_ROWS) {
        setSvgaTextModeOrFewerRows(static_cast<int>(item));
    } else if (list == HERCULES_ROWS) {
        const bool ninety = core::ed().screenColumns >= 85;
        if (item == 0) ninety ? setHercules90x25() : setHercules80x25();
        else if (item == 1) ninety ? setHercules90x29() : setHercules80x29();
        else ninety ? setHercules90x43() : setHercules80x43();
    } else {
        setTextMode(ROW_REQUESTS[item], core::ed().screenColumns);
    }
    keepCursorOnScreen();
    return Outcome::CarryOn;
}

Outcome columnsCommand() {
    screen::hideCursor();
    const std::uint16_t code = screen::adapterCode();
    const char* list = nullptr;
    std::size_t initial = 0;
    if (code == 0x0001 || code == 0x0003) {
        list = COLUMNS;
        initial = 1;
    } else if (code == 0xFFFF) {
        list = CGA_COLUMNS;
        initial = 1;
    } else if (isHerculesWithRamFont(code)) {
        list = HERCULES_COLUMNS;
    }
    if (!list) return Outcome::CarryOn;
    const prompt::PopupResult chosen =
        prompt::chooseFromStrings(list, LIST_ROW, LIST_COLUMN, initial);
    if (chosen.kind == prompt::CloseKind::Esc) return Outcome::CarryOn;
    const std::size_t item = chosen.selected;
    if (list == HERCULES_COLUMNS) {
        const bool tall = core::ed().lastTextRow >= 40;
        if (item == 0) tall ? setHercules80x43() : setHercules80x25();
        else tall ? setHercules90x43() : setHercules90x25();
    } else {
        setTextMode(core::ed().lastTextRow + 2, COLUMN_REQUESTS[item]);
    }
    keepCursorOnScreen();
    return Outcome::CarryOn;
}

}  // namespace modes
