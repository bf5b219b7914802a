#include "screen/status_line.h"

#include <cstdint>
#include <string>

#include "core/editor_state.h"
#include "screen/video.h"

namespace screen {
namespace {

// Right-aligned in five cells; a longer number shows its last five digits.
std::string fiveCells(std::uint64_t n) {
    std::string digits = std::to_string(n % 100000);
    if (n >= 100000) return std::string(5 - digits.size(), '0') + digits;
    return std::string(5 - digits.size(), ' ') + digits;
}

}  // namespace

void drawStatusName() {
    core::EditorState& e = core::ed();
    core::FileSlot& s = core::slot();
    const int row = s.firstTextRow - 1;
    putCell(row, 0, ' ', e.highlightAttr);
    writeTextClearRow(row, 1, s.fileName.empty() ? "<no file name>" : s.fileName,
                      e.highlightAttr);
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
    const int row = s.firstTextRow - 1;
    const int cols = e.screenColumns;
    writeText(row, cols - 15, "R ", e.highlightAttr);
    writeText(row, cols - 13, fiveCells(position.line), e.highlightAttr);
    writeText(row, cols - 7, "C", e.highlightAttr);
    writeText(row, cols - 5, fiveCells(position.column), e.highlightAttr);
}

void refreshStatus() {
    if (core::slot().redrawFlags & core::redraw::FILE_NAME) drawStatusName();
    drawStatusPosition();
}

}  // namespace screen
