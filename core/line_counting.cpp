#include "core/line_counting.h"

#include "core/line_rules.h"

namespace core {
namespace {

// Below this a text is counted at once: it takes less time than reading it did.
constexpr std::size_t COUNTED_BESIDE = std::size_t{16} << 20;

}  // namespace

std::size_t lineEndsIn(Offset from, Offset length) {
    return slot().lineIndex.breaksIn(textBytes(), from, length);
}

void indexNewText() {
    FileSlot& s = slot();
    s.lineIndex.settle();
    const TextView t = activeText();
    if (t.end < COUNTED_BESIDE)
        s.lineIndex.build(t.bytes, t.end, t.lineEnd, s.front);
    else
        s.lineIndex.buildBeside(t.bytes, t.end, t.lineEnd, s.front);
}

}  // namespace core
