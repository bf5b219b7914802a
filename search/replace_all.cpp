#include "search/replace_all.h"

#include <array>
#include <cstring>

#include "core/cursor_moves.h"
#include "core/line_counting.h"
#include "core/line_rules.h"
#include "core/paging.h"
#include "core/spread_move.h"
#include "core/text_buffer.h"
#include "search/find_bytes.h"
#include "search/search_forward.h"

namespace search {
namespace {

using core::Offset;

// Finds hit after hit in one stretch of text. Ignoring case, it keeps the folded window
// between searches, so that hits close together do not fold the same 64 KB again.
class HitScanner {
public:
    HitScanner(Bytes pattern, bool ignoreCase) : pattern_(pattern), ignoreCase_(ignoreCase) {
        if (!ignoreCase) return;
        block_ = core::machine().blocks.allocate(FOLD_BLOCK);
        if (block_ == platform::NO_BLOCK) return;
        foldCopy(core::machine().blocks.address(block_), pattern.data(), pattern.size());
    }
    ~HitScanner() {
        if (block_ != platform::NO_BLOCK) core::machine().blocks.release(block_);
    }
    HitScanner(const HitScanner&) = delete;
    HitScanner& operator=(const HitScanner&) = delete;

    bool ready() const { return !ignoreCase_ || block_ != platform::NO_BLOCK; }
    // The text has moved: the folded window no longer stands for it.
    void forget() { windowText_ = nullptr; }

    // The first hit at or after from in text[0, end); the bytes from `from` on must stay
    // as they are between calls.
    std::optional<Offset> next(const std::uint8_t* text, Offset end, Offset from) {
        if (!ignoreCase_) {
            if (from >= end) return std::nullopt;
            const auto hit = findBytes(pattern_, Bytes(text + from, end - from));
            if (!hit) return std::nullopt;
            return from + *hit;
        }
        return nextFolded(text, end, from);
    }

private:
    std::optional<Offset> nextFolded(const std::uint8_t* text, Offset end, Offset from) {
        const std::size_t p = pattern_.size();
        std::uint8_t* scratch = core::machine().blocks.address(block_);
        const Bytes folded(scratch, p);
        std::uint8_t* window = scratch + p;
        for (;;) {
            if (!(windowText_ == text && from >= windowAt_ && from < windowAt_ + windowLength_)) {
                if (from >= end) return std::nullopt;
                windowText_ = text;
                windowAt_ = from;
                windowLength_ = std::min(FOLD_WINDOW - p, end - from);
                foldCopy(window, text + from, windowLength_);
            }
            const Offset in = from - windowAt_;
            if (const auto hit = findBytes(folded, Bytes(window + in, windowLength_ - in)))
                return from + *hit;
            if (windowAt_ + windowLength_ >= end) return std::nullopt;
            // The next window overlaps this one by p − 1, so a hit across the seam is whole
            // in it; it cannot begin earlier than from.
            from = std::max(from, windowAt_ + windowLength_ - (p - 1));
            windowText_ = nullptr;
        }
    }

    Bytes pattern_;
    bool ignoreCase_;
    platform::BlockHandle block_ = platform::NO_BLOCK;
    const std::uint8_t* windowText_ = nullptr;
    Offset windowAt_ = 0;
    std::size_t windowLength_ = 0;
};

// The display column of each hit in the new text, followed as the new text is written:
// replacing hit by hit puts the cursor on every hit, and each may scroll the window right.
class ColumnFollower {
public:
    ColumnFollower(const std::uint8_t* text, Offset at, std::uint8_t lineEnd, bool utf8)
        : text_(text), at_(at), lineEnd_(lineEnd), utf8_(utf8),
          column_(core::displayColumn({text, at, lineEnd, utf8},
                                      core::lineStartOf({text, at, lineEnd, utf8}, at), at)) {}

    // The new text is final before p.
    core::DisplayColumn at(Offset p) {
        const void* end = memrchr(text_ + at_, lineEnd_, p - at_);
        if (end) {
            const core::TextView t{text_, p, lineEnd_, utf8_};
            const Offset lineStart =
                core::skipLineBreak(t, static_cast<Offset>(static_cast<const std::uint8_t*>(end) - text_));
            column_ = core::columnAfter(t, lineStart, p, 0);
        } else {
            column_ = core::columnAfter({text_, p, lineEnd_, utf8_}, at_, p, column_);
        }
        at_ = p;
        return column_;
    }

private:
    const std::uint8_t* text_;
    Offset at_;
    std::uint8_t lineEnd_;
    bool utf8_;
    core::DisplayColumn column_;
};

}  // namespace

std::optional<Offset> replaceAllInOnePass() {
    core::EditorState& e = core::ed();
    core::FileSlot& s = core::slot();
    const core::SearchState& st = e.search;
    const Bytes pattern(reinterpret_cast<const std::uint8_t*>(st.findText.data()), st.findText.size());
    const Bytes replacement(reinterpret_cast<const std::uint8_t*>(st.replaceText.data()),
                            st.replaceText.size());
    const std::size_t f = pattern.size();
    const std::size_t r = replacement.size();
    if (f == 0 || r == 0) return std::nullopt;
    HitScanner scanner(pattern, st.ignoreCase);
    if (!scanner.ready()) return std::nullopt;

    const Offset first = s.cursor;
    const Offset oldEnd = s.textEnd;
    const std::uint8_t lineEnd = core::activeText().lineEnd;
    const bool utf8 = core::activeText().utf8;
    s.lineIndex.settle();  // the text is rewritten from the first hit on
    const std::size_t oldBreaks = core::lineEndsIn(first, oldEnd - first);
    // The hits in the old text: each search begins right after the hit before, at the byte
    // after the replacement. The byte before that is the replacement's last, never a CR, so
    // only a later hit can begin inside a line break.
    auto nextHit = [&](const std::uint8_t* old, Offset from) -> std::optional<Offset> {
        const Offset stretch = from;
        for (;;) {
            const auto hit = scanner.next(old, oldEnd, from);
            if (!hit || !(*hit > stretch && splitsLineBreak({old, oldEnd, lineEnd, utf8}, *hit, f))) return hit;
            from = *hit + 1;
        }
    };

    // A longer replacement: the text grows once to its final size, and the old text from
    // the first hit on moves to the end of the block, to be read from there while the new
    // text is written in front of it; the writing never overtakes the reading.
    Offset shift = 0;
    if (r > f) {
        std::size_t hits = 0;
        for (std::optional<Offset> h = first; h; h = nextHit(core::textBytes(), *h + f)) ++hits;
        shift = hits * (r - f);
        if (!core::growTextBlock(oldEnd + shift)) return std::nullopt;
        std::uint8_t* text = core::textBytes();
        core::moveBytes(text + first + shift, text + first, oldEnd - first);
        scanner.forget();
    }

    std::uint8_t* text = core::textBytes();
    const std::uint8_t* old = text + shift;  // old offset x is at old[x]
    ColumnFollower columns(text, first, lineEnd, utf8);
    Offset write = first;
    Offset widest = first;  // the hit with the largest display column
    core::DisplayColumn widestColumn = 0;
    Offset lastHit = first;
    std::optional<Offset> hit = first;
    Offset read = first;
    while (hit) {
        const Offset gap = *hit - read;
        std::memmove(text + write, old + read, gap);
        write += gap;
        const core::DisplayColumn column = columns.at(write);
        if (column > widestColumn || write == first) {
            widestColumn = column;
            widest = write;
        }
        lastHit = write;
        if (r < f) {
            for (std::size_t i = 0; i < f - r; ++i) core::recordDeleted(old[*hit + i]);
            e.undoCount = 0;
            core::adjustBookmarkForDeleteAt(write, f - r);
        } else if (r > f) {
            core::adjustBookmarkForInsertAt(write, r - f);
        }
        std::memcpy(text + write, replacement.data(), r);
        write += r;
        read = *hit + f;
        hit = nextHit(old, read);
    }
    core::moveBytes(text + write, old + read, oldEnd - read);
    write += oldEnd - read;
    s.textEnd = write;
    s.lineIndex.replaced(text, write, first, oldEnd - first, write - first, oldBreaks);

    s.redrawFlags |= core::redraw::MODIFIED | core::redraw::WINDOW;
    const int middle = s.firstTextRow + (e.lastTextRow - s.firstTextRow) / 2;
    // The widest hit scrolls the window as far right as visiting every hit would have.
    core::setWindowForCursor(widest, middle);
    core::setWindowForCursor(lastHit, middle);
    s.countFrom = first;
    s.countLength = lastHit - first;
    core::countLines();
    return lastHit;
}

}  // namespace search
