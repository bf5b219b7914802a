#include "screen/status_line.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/editor_state.h"
#include "screen/video.h"

namespace screen {
namespace {

// Shown in the first cell of a name cut at the left: more of it lies before.
constexpr char CUT_MARK = '\xAE';  // the code page's left guillemet
constexpr std::size_t NUMBER_CELLS = 5;

// Where the position fields stand for these numbers. Each number has five cells, or as
// many as its digits need; the column number ends at the row's last cell and the line
// number four cells before the column number begins, so a wide number takes its cells
// from the room to its left.
struct Fields {
    std::string line, column;  // right-aligned in their cells
    int rColumn;               // "R", a blank, then the line number
    int cColumn;               // "C", a blank, then the column number
};

std::string rightAligned(std::uint64_t n, std::size_t cells) {
    std::string digits = std::to_string(n);
    if (digits.size() > cells) digits.erase(0, digits.size() - cells);
    return std::string(cells - digits.size(), ' ') + digits;
}

Fields fieldsFor(std::uint64_t line, std::uint64_t column, int screenColumns) {
    std::size_t lineCells = std::max(NUMBER_CELLS, std::to_string(line).size());
    std::size_t columnCells = std::max(NUMBER_CELLS, std::to_string(column).size());
    // "R " and " C " and the cell the status line begins with; numbers wider than the
    // whole row (no text has that many lines) keep their last digits.
    const std::size_t room = screenColumns > 6 ? static_cast<std::size_t>(screenColumns) - 6 : 0;
    if (lineCells + columnCells > room) {
        columnCells = std::min(columnCells, room / 2);
        lineCells = std::min(lineCells, room - columnCells);
    }
    const int columnStart = screenColumns - static_cast<int>(columnCells);
    const int lineStart = columnStart - 4 - static_cast<int>(lineCells) + 1;
    return {rightAligned(line, lineCells), rightAligned(column, columnCells), lineStart - 2,
            columnStart - 2};
}

Fields currentFields() {
    const core::FileSlot& s = core::slot();
    return fieldsFor(s.lineNumber, static_cast<std::uint64_t>(s.cursorCol) + s.hScroll + 1,
                     core::ed().screenColumns);
}

// The name in the cells before the position fields; a longer one shows its end, cut at
// the left with a mark. The rest of the row is cleared for the fields.
void writeName(int room) {
    core::EditorState& e = core::ed();
    const core::FileSlot& s = core::slot();
    const int row = s.firstTextRow - 1;
    putCell(row, 0, ' ', e.highlightAttr);
    std::string name = s.fileName.empty() ? "<no file name>" : s.fileName;
    const auto cells = static_cast<std::size_t>(std::max(room, 1));
    if (name.size() > cells) name = CUT_MARK + name.substr(name.size() - (cells - 1));
    writeTextClearRow(row, 1, name, e.highlightAttr);
    e.statusNameRoom = room;
}

}  // namespace

void drawStatusName() {
    core::EditorState& e = core::ed();
    core::FileSlot& s = core::slot();
    writeName(currentFields().rColumn - 1);
    e.shownPosition = core::POSITION_UNKNOWN;
    s.redrawFlags &= static_cast<std::uint8_t>(~core::redraw::FILE_NAME);
}

void drawStatusPosition() {
    core::EditorState& e = core::ed();
    const core::FileSlot& s = core::slot();
    const core::ShownPosition position{
        s.lineNumber, static_cast<std::size_t>(s.cursorCol) + s.hScroll + 1};
    if (position == e.shownPosition) return;
    e.shownPosition = position;
    const Fields f = fieldsFor(position.line, position.column, e.screenColumns);
    // A number that grew or shrank by a digit moved the fields' left edge: the name gets
    // the room there is now.
    if (f.rColumn - 1 != e.statusNameRoom) writeName(f.rColumn - 1);
    const int row = s.firstTextRow - 1;
    writeText(row, f.rColumn, "R ", e.highlightAttr);
    writeText(row, f.rColumn + 2, f.line, e.highlightAttr);
    writeText(row, f.cColumn, "C", e.highlightAttr);
    writeText(row, f.cColumn + 2, f.column, e.highlightAttr);
}

void refreshStatus() {
    if (core::slot().redrawFlags & core::redraw::FILE_NAME) drawStatusName();
    drawStatusPosition();
}

}  // namespace screen
