#include "search/replace_hits.h"

#include <cstring>
#include <optional>

#include "core/cursor_moves.h"
#include "core/keyboard.h"
#include "core/line_rules.h"
#include "core/text_buffer.h"
#include "prompt/prompt_line.h"
#include "screen/video.h"
#include "screen/window_draw.h"
#include "search/replace_all.h"
#include "search/search_forward.h"

namespace search {
namespace {

enum class Answer { Yes, No, All, Stop };


Answer askReplace() {
    const core::EditorState& e = core::ed();
    const auto show = [&e] {
        screen::writeTextClearRow(e.lastTextRow + 1, 0, " replace? (Yes/No/All)", e.highlightAttr);
        const core::FileSlot& s = core::slot();
        screen::placeCursor(s.cursorRow, s.cursorCol, true);  // on the hit
    };
    show();
    for (;;) {
        const core::KeyCode k = prompt::awaitKey(show);
        if (k.extended) continue;
        switch (k.code) {
        case 'Y': case 'y': return Answer::Yes;
        case 'N': case 'n': return Answer::No;
        case 'A': case 'a': return Answer::All;
        case core::character::ESC: return Answer::Stop;
        default: break;  // Enter and every other key are no answer
        }
    }
}

}  // namespace

bool replaceOneHit() {
    core::FileSlot& s = core::slot();
    const core::SearchState& st = core::ed().search;
    const std::size_t f = st.findText.size();
    const std::size_t r = st.replaceText.size();
    const auto* replacement = reinterpret_cast<const std::uint8_t*>(st.replaceText.data());
    if (r > f) {
        // Made room for as typing would, so that the bookmark follows.
        if (!core::openGap(r - f, replacement)) return false;
    } else if (r < f) {
        // As the Del key does it, so the bookmark follows; what Del kept is then of no use.
        for (std::size_t i = 0; i < f - r; ++i) core::deleteChar();
        core::ed().undoCount = 0;
    }
    core::replaceBytes(s.cursor, r, replacement, r);
    s.redrawFlags |= core::redraw::MODIFIED;
    // The next search begins after the replacement. It holds no CR, so in a CR text the
    // line and its number stay; in an LF text a typed LF in it is a line break, and the
    // number follows. The next search or the end of the run sets the column.
    s.lineNumber += core::countLineEnds(core::activeText(), s.cursor, r - 1);
    s.cursor += r - 1;
    return true;
}

void replaceHits(bool replaceAll) {
    core::FileSlot& s = core::slot();
    if (core::ed().search.replaceText.empty()) return;  // never accepted at the prompt
    std::optional<core::Offset> lastHit;
    const std::string& replacement = core::ed().search.replaceText;
    const bool breaksLines =
        replacement.find(static_cast<char>(core::activeText().lineEnd)) != std::string::npos;
    while (searchForward()) {
        lastHit = s.cursor;
        screen::redrawWindow();
        screen::placeCursor(s.cursorRow, s.cursorCol, true);
        if (!replaceAll) {
            const Answer a = askReplace();
            if (a == Answer::Stop) break;
            if (a == Answer::No) continue;
            replaceAll = a == Answer::All;
        }
        if (replaceAll) {
            if (const auto last = replaceAllInOnePass()) {
                lastHit = last;
                break;
            }
        }
        if (replaceOneHit()) {
            if (breaksLines)
                screen::redrawWindow();
            else
                screen::redrawCursorLine();
        }
    }
    if (!lastHit) return;
    if (s.cursor > *lastHit)  // back over the lines of the last replacement
        s.lineNumber -= core::countLineEnds(core::activeText(), *lastHit, s.cursor - *lastHit);
    s.cursor = *lastHit;
    core::computeCursorColumn();
    s.wantedColumn = s.cursorCol;
    // A replacement that begins with an LF after a lone CR makes a line break of the two.
    core::leaveLineBreak();
}

}  // namespace search
