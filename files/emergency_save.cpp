#include "files/emergency_save.h"

#include <algorithm>
#include <optional>

#include "core/editor_state.h"
#include "files/numbered_file.h"
#include "files/safe_save.h"
#include "prompt/critical_error.h"

namespace files {
namespace {

// The name an unnamed text is kept under.
constexpr const char* UNNAMED = "unnamed";

platform::DosFiles& host() { return core::machine().files; }

bool writeAndFlush(platform::FileHandle file, const std::uint8_t* bytes, std::size_t length) {
    do {
        const std::size_t chunk = std::min(length, WRITE_CHUNK);
        const auto written = host().write(file, bytes, chunk);
        if (!written.ok() || written.value != chunk) return false;
        bytes += chunk;
        length -= chunk;
    } while (length > 0);
    return host().flush(file) == platform::FileError::None;
}

// Beside the file first, where the user will look for it.
std::vector<std::string> placesFor(const core::FileSlot& s) {
    const std::string file = s.fileName.empty() ? UNNAMED : s.fileName.substr(s.fileName.find_last_of('/') + 1);
    std::vector<std::string> stems;
    if (!s.fileName.empty()) stems.push_back(s.fileName);
    if (const auto here = host().currentDirectory(); here.ok()) stems.push_back(here.value + "/" + file);
    if (const auto home = host().homeDirectory(); home.ok()) stems.push_back(home.value + "/" + file);
    return stems;
}

std::optional<std::string> keep(const core::FileSlot& s) {
    const std::uint8_t* bytes = core::textBytesOf(s);
    for (const auto& stem : placesFor(s)) {
        const auto made = createNumbered(stem, EMERGENCY_ENDING);
        if (!made) continue;
        const bool written = writeAndFlush(made->handle, bytes, s.textEnd);
        host().close(made->handle);
        if (written) {
            host().flushDirectoryOf(made->name);
            return made->name;
        }
        host().remove(made->name);  // a part of the text would pass for all of it
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> writeEmergencyFiles() {
    // The editor has ended: a medium that fails is a place that did not take the text.
    const prompt::NothingAsked noQuestions;
    std::vector<std::string> report;
    for (const core::FileSlot* s : {&core::ed().active, &core::ed().other}) {
        if (s->textBlock == platform::NO_BLOCK || !(s->redrawFlags & core::redraw::MODIFIED)) continue;
        const std::string what = s->fileName.empty() ? "the unnamed text" : s->fileName;
        if (const auto name = keep(*s))
            report.push_back("vek: unsaved changes to " + what + " written to " + *name);
        else
            report.push_back("vek: unsaved changes to " + what + " could not be written anywhere");
    }
    return report;
}

}  // namespace files
