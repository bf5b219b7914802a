/*
 * Turns a wildcard path into a sorted table of equal-width names and lets the user pick one from
 * it. The table must outlive the pop-up, since the choice comes back as an index into its slots.
 */
#include "files/file_list.h"

#include <algorithm>
#include <cstring>

#include "core/editor_state.h"
#include "prompt/show_error.h"

namespace files {
namespace {

constexpr int LIST_ROW = 3;
constexpr int LIST_COLUMN = 32;

}  // namespace

std::optional<FileList> buildFileList(const std::string& pattern) {
    const auto slash = pattern.find_last_of('/');
    if (slash == std::string::npos) return std::nullopt;  // full paths only
    const std::string directory = slash == 0 ? "/" : pattern.substr(0, slash);
    auto found = core::machine().files.findNames(directory, pattern.substr(slash + 1));
    if (!found.ok() || found.value.empty()) return std::nullopt;
    std::vector<std::string>& names = found.value;
    // The host's directory order means nothing to the user; byte order is what
    // "LC_ALL=C ls" shows.
    std::sort(names.begin(), names.end());
    FileList list;
    list.count = names.size();
    // Names of 5 and 20 bytes give 20-byte slots; 5 and 8 keep the default 12.
    for (const std::string& n : names) list.width = std::max(list.width, n.size());
    list.slots.assign(list.count * list.width, '\0');
    char* slot = list.slots.data();
    for (const std::string& n : names) {
        std::memcpy(slot, n.data(), n.size());
        slot += list.width;
    }
    return list;
}

std::optional<prompt::CloseKind> chooseFileName(std::string& path) {
    const std::optional<FileList> list = buildFileList(path);
    if (!list) {
        prompt::showError("no matching files");
        return std::nullopt;
    }
    const prompt::PopupResult r = prompt::chooseFromList(
        {list->slots.data(), list->count, list->width, prompt::HotLetters::EitherCase},
        LIST_ROW, LIST_COLUMN, 0);
    if (r.kind != prompt::CloseKind::Esc) {
        const char* slot = list->slots.data() + r.selected * list->width;
        // A name that fills its slot has no NUL after it, so the width bounds the scan.
        const std::size_t length = strnlen(slot, list->width);
        // A slash is certain here, because buildFileList gives no list without one.
        path.replace(path.find_last_of('/') + 1, std::string::npos, slot, length);
    }
    return r.kind;
}

}  // namespace files
