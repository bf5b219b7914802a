#include "app/main_loop.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/key_dispatch.h"
#include "core/abandon.h"
#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "core/invariants.h"
#include "core/keyboard.h"
#include "core/line_counting.h"
#include "core/text_buffer.h"
#include "core/two_files.h"
#include "core/typed_run.h"
#include "files/loading.h"
#include "prompt/show_error.h"
#include "modes/text_modes.h"
#include "prompt/critical_error.h"
#include "screen/adapter.h"
#include "screen/function_key_bar.h"
#include "screen/model_requests.h"
#include "screen/setup_screen.h"
#include "screen/status_line.h"
#include "screen/video.h"
#include "screen/window_draw.h"

namespace app {
namespace {

using namespace core;

// The shift-flag byte as the keyboard has it now; the bar follows a change at once.
void pollShiftState() {
    const std::uint8_t flags = readShiftFlags();
    if (flags != ed().shiftState) {
        ed().shiftState = flags;
        screen::drawFunctionKeyBar();
    }
}

// Between keys: the file name when asked for, the position numbers when they moved, and
// a new layout when the screen changed size under the editor. True after a new layout:
// the mode change cleared the screen, so the pass starts again and draws it all.
bool idleStep() {
    if (screen::followScreenSize()) return true;
    screen::refreshStatus();
    return false;
}

// A typed key, with the typed keys already queued behind it (a paste): they go in with one
// move of the text, as they would have one by one.
void typeQueued(const KeyCode& key) {
    // The keys are looked at where they wait, then taken together; the lists keep their
    // room from one paste to the next. Most of a paste is keys that each type one ASCII
    // byte: those are read as the bytes.
    if (typesPastedByte(key)) {
        static std::string bytes;
        bytes.assign(1, static_cast<char>(key.code));
        addQueuedPastedBytes(bytes, key.paste);
        if (bytes.size() > 1) {
            takeQueuedKeys(bytes.size() - 1);
            typePastedRun(bytes.data(), bytes.size(), key.paste);
            return;
        }
    }
    static std::vector<KeyCode> run;
    run.assign(1, key);
    addQueuedTypedKeys(run);
    takeQueuedKeys(run.size() - 1);
    typeRun(run.data(), run.size());
}

// One pass: bring the screen up to date, wait for a key, act on it. True when the
// program is to end.
bool pass() {
    FileSlot& s = slot();
    screen::drawStatusPosition();
    if (s.marking) {
        s.redrawFlags |= redraw::CURSOR_LINE;
        if (s.cursorRow != s.prevCursorRow) {
            s.redrawFlags |= redraw::WINDOW;
            s.redrawFlags &= static_cast<std::uint8_t>(~redraw::CURSOR_LINE);
        }
        // The anchor stays where MARK was pressed while the text changes around it; after
        // a deletion behind it the block would reach past the text.
        s.markAnchor = std::min(s.markAnchor, s.textEnd);
        s.blockStart = std::min(s.cursor, s.markAnchor);
        s.blockEnd = std::max(s.cursor, s.markAnchor);
    }
    s.prevCursorRow = s.cursorRow;
    screen::placeCursor(s.cursorRow, s.cursorCol, true);
    for (;;) {
        // While the rest of a paste is on its way nothing is shown, and its next keys
        // change the window again: it is drawn once they are in.
        if ((s.redrawFlags & (redraw::WINDOW | redraw::CURSOR_LINE)) && !inputArriving()) {
            screen::redrawWindow();
            s.redrawFlags &= static_cast<std::uint8_t>(~(redraw::WINDOW | redraw::CURSOR_LINE));
        }
        pollShiftState();
        if (keyAvailable()) break;
        if (idleStep()) return false;
    }
    const KeyCode key = getKey();
    bool end = false;
    if (key.extended) {
        end = dispatchKey(key.code);
    } else if (isBackspace(key)) {
        if (slot().cursor != 0) {
            cursorLeft();
            deleteChar();
            leaveLineBreak();
        }
    } else {
        typeQueued(key);
    }
    if (ed().memoryShort) {
        // Once per key, however many steps of it found no memory.
        ed().memoryShort = false;
        prompt::showError("not enough memory");
    }
    if (invariantsCheckedAfterEveryKey()) checkInvariants();
    return end;
}

}  // namespace

void mainLoop(const std::function<void()>& first) {
    bool firstDone = !first;
    for (;;) {
        try {
            if (!firstDone) {
                firstDone = true;
                first();
            }
            while (!pass()) {
            }
            return;
        } catch (const Abandon&) {
            // The command was cut short; the state stays as it left it.
        }
    }
}

void startUp(platform::Machine& m, const StartUpRequest& request) {
    // Kept for the program's life: the loop may be entered again after start-up returns.
    static std::optional<prompt::AskingMachine> asking;
    asking.emplace(m);
    attachMachine(asking->machine());
    ed() = EditorState{};
    ed().newTextBreak = request.newTexts;
    ed().newTextCharset = request.newTextCharacters;
    screen::serveModelRequests();
    screen::setLabelSource(labelOf);
    screen::forgetAdapter();
    modes::forgetPalette();
    FileSlot& s = slot();
    s.cursor = 0;
    s.topLine = 0;
    s.redrawFlags |= redraw::FILE_NAME;
    screen::setupScreen();
    setInsertState(true);
    const platform::BlockHandle block = m.blocks.allocate(BLOCK_STEP);
    if (block == platform::NO_BLOCK) return;
    s.textEnd = 0;
    s.capacity = BLOCK_STEP;
    s.front = 0;
    s.textBlock = block;
    s.fileName.clear();
    s.lineBreak = request.newTexts;
    s.charset = request.newTextCharacters;
    indexNewText();
    // Covered by the retry question like every other load: abandoned, the editor starts on
    // what the loads left.
    mainLoop([names = request.fileNames, characters = request.namedFileCharacters] {
        if (!names.empty() && !names[0].empty()) files::loadFirstArgument(names[0], characters);
        if (names.size() > 1 && !names[1].empty() && exchangeSlots()) {
            // Loaded as the first is, then put back behind it, where SWAP finds it; also
            // when its load is given up.
            struct Back {
                ~Back() { exchangeSlots(); }
            } back;
            files::loadFirstArgument(names[1], characters);
        }
    });
}

}  // namespace app
