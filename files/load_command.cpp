// Alt-F7: a file loaded by its name, or chosen from the names a pattern matches.
#include <string>

#include "core/editor_state.h"
#include "files/commands.h"
#include "files/file_list.h"
#include "files/file_names.h"
#include "files/loading.h"
#include "prompt/prompt_line.h"
#include "prompt/show_error.h"
#include "screen/video.h"

namespace files {
namespace {

constexpr int PATTERN_COLUMN = 7;  // right after " Load: "

bool holdsPattern(const std::string& path) { return path.find_first_of("*?") != std::string::npos; }

// The Load command's part of loading: the slot emptied but for its name, then the file.
bool loadNamed(const std::string& path) {
    core::FileSlot& s = core::slot();
    s.redrawFlags &= static_cast<std::uint8_t>(~core::redraw::MODIFIED);
    const std::string keptName = s.fileName;
    clearSlot();
    s.fileName = keptName;
    if (!loadFile(path)) return false;
    s.fileName = path;
    s.redrawFlags |= core::redraw::WINDOW;
    return true;
}

}  // namespace

Outcome loadCommand() {
    core::EditorState& e = core::ed();
    std::string work = core::slot().fileName;
    if ((core::slot().redrawFlags & core::redraw::MODIFIED) &&
        prompt::askYesNo("Lose changes?", e.messageAttr) == 'N')
        return Outcome::CarryOn;
    for (;;) {
        const prompt::Entry entry =
            prompt::askText(" Load: ", work, core::machine().files.pathLimit());
        if (entry.key == prompt::Closing::Esc) return Outcome::CarryOn;
        const auto full = qualifyFileName(work);
        if (!full) {
            // No such directory, or no file can be meant: as good as not found.
            prompt::showError("file not found");
            continue;
        }
        work = *full;
        if (holdsPattern(work)) {
            screen::writeTextClearRow(e.lastTextRow + 1, PATTERN_COLUMN, work, e.highlightAttr);
            const auto closed = chooseFileName(work);
            if (!closed || *closed != prompt::CloseKind::Enter) continue;
        }
        if (loadNamed(work)) return Outcome::CarryOn;
    }
}

}  // namespace files
