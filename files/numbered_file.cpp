#include "files/numbered_file.h"

#include "core/editor_state.h"

namespace files {

std::optional<NumberedFile> createNumbered(const std::string& stem, std::string_view ending) {
    platform::DosFiles& f = core::machine().files;
    for (int number = 0; number < 1000; ++number) {
        std::string name = stem;
        if (number > 0) {
            name += '.';
            name += std::to_string(number);
        }
        name += ending;
        const auto made = f.createNew(name);
        if (made.ok()) return NumberedFile{made.value, name};
        // Taken: the next number. Anything else is the directory's answer for every number.
        if (made.error != platform::FileError::Exists) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace files
