#pragma once
// The text every benchmark edits: CR LF lines of 4 to 12 words (20 to 90 columns), as
// prose and code have them, and an editor holding it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/editor_state.h"
#include "tests/headless/headless.h"

namespace bench {

constexpr std::size_t MB = std::size_t{1} << 20;

// Fills out[0, bytes) with the text; the last two bytes are always CR LF. As an LF text,
// the same lines end in a lone LF (more of them fit) and the last byte is an LF.
void fillTypicalText(std::uint8_t* out, std::size_t bytes, core::LineBreak b = core::LineBreak::Cr);
std::string typicalText(std::size_t bytes);

// The one editor the benchmarks share, started in a window of columns × rows and holding
// `bytes` of the text with the cursor at its start. Asking for another size or window
// replaces it: the editor's state is global, so two started editors cannot live side by side.
// Null, with the reason in *whyNot, when the machine lacks the memory for the text.
headless::Headless* editorWithTypicalText(std::size_t bytes, int columns = 80, int rows = 25,
                                          std::string* whyNot = nullptr,
                                          core::LineBreak b = core::LineBreak::Cr);

// Bytes of memory the system could still give without swapping (MemAvailable).
std::size_t availableMemory();

}  // namespace bench
