// FIND, NEXT and REPLACE: the prompts, and the Shift keys that choose their options.
#include <string>

#include "core/keyboard.h"
#include "core/editor_state.h"
#include "prompt/prompt_line.h"
#include "search/commands.h"
#include "search/replace_hits.h"
#include "search/search_forward.h"

namespace search {
namespace {

using core::ed;
using core::SearchState;

// True when a find text was entered. Esc keeps the old text, but not the old case rule.
bool askFindText() {
    SearchState& st = ed().search;
    std::string work = st.findText;
    const prompt::Entry entry = prompt::askText(" Find: ", work, core::SEARCH_TEXT_MAX);
    // Options are not typed: a Shift key held as the prompt closes chooses them.
    st.ignoreCase = core::shiftKeyDown();
    if (entry.key == prompt::Closing::Esc) return false;
    st.findText = work;
    return !st.findText.empty();
}

void find() {
    if (askFindText()) searchForward();
}

void findNext() {
    if (ed().search.findText.empty()) {
        find();
        return;
    }
    searchForward();
}

void replace() {
    SearchState& st = ed().search;
    for (;;) {
        if (!askFindText()) return;
        for (;;) {
            std::string work = st.replaceText;
            const prompt::Entry entry =
                prompt::askText(" Replace with: ", work, core::SEARCH_TEXT_MAX);
            const bool all = core::shiftKeyDown();
            if (entry.key == prompt::Closing::Esc) break;  // back to the find text
            if (work.empty()) continue;                  // a replacement must say something
            st.replaceText = work;
            replaceHits(all);
            return;
        }
    }
}

}  // namespace

// The handlers the key dispatch table binds.
Outcome findCommand() {
    find();
    return Outcome::CarryOn;
}

Outcome nextCommand() {
    findNext();
    return Outcome::CarryOn;
}

Outcome replaceCommand() {
    replace();
    return Outcome::CarryOn;
}

}  // namespace search
