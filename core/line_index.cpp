#include "core/line_index.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "core/line_rules.h"
#include "platform/threads_beside.h"

namespace core {

struct LineIndex::Count {
    std::vector<std::uint32_t> counts;
    std::atomic<std::size_t> piecesDone{0};  // counts[0, piecesDone) are final
    std::atomic<bool> done{false};
    std::jthread thread;  // declared last: it ends before the counts go
};

LineIndex::LineIndex(std::size_t pieceSize) : piece_(pieceSize) {}

LineIndex::LineIndex(const LineIndex& other)
    : piece_(other.piece_), breakByte_(other.breakByte_), origin_(other.origin_) {
    other.settle();
    counts_ = other.counts_;
}

LineIndex& LineIndex::operator=(const LineIndex& other) {
    if (this == &other) return *this;
    settle();
    other.settle();
    piece_ = other.piece_;
    breakByte_ = other.breakByte_;
    origin_ = other.origin_;
    counts_ = other.counts_;
    return *this;
}

LineIndex::LineIndex(LineIndex&& other) noexcept
    : piece_(other.piece_),
      breakByte_(other.breakByte_),
      origin_(other.origin_),
      counts_(std::move(other.counts_)),
      running_(std::move(other.running_)) {}

LineIndex& LineIndex::operator=(LineIndex&& other) noexcept {
    if (this == &other) return *this;
    running_.reset();  // joins: its text may be about to go
    piece_ = other.piece_;
    breakByte_ = other.breakByte_;
    origin_ = other.origin_;
    counts_ = std::move(other.counts_);
    running_ = std::move(other.running_);
    return *this;
}

LineIndex::~LineIndex() = default;

std::size_t LineIndex::count(const std::uint8_t* text, std::size_t from, std::size_t length) const {
    return countByte(text + from, length, breakByte_);
}

namespace {

// The breaks of a text of `end` bytes beginning at place `origin` of its block that lie in
// the block's places [from, to).
std::size_t breaksAmongPlaces(const std::uint8_t* text, std::size_t end, std::size_t origin,
                              std::size_t from, std::size_t to, std::uint8_t breakByte) {
    const std::size_t first = std::max(from, origin);
    const std::size_t last = std::min(to, origin + end);
    return first < last ? countByte(text + (first - origin), last - first, breakByte) : 0;
}

}  // namespace

std::size_t LineIndex::countPlaces(const std::uint8_t* text, std::size_t end, std::size_t from,
                                   std::size_t to) const {
    return breaksAmongPlaces(text, end, origin_, from, to, breakByte_);
}

void LineIndex::recountPieces(const std::uint8_t* text, std::size_t end, std::size_t first,
                              std::size_t last) const {
    for (std::size_t i = first; i < last; ++i)
        counts_[i] = static_cast<std::uint32_t>(countPlaces(text, end, i * piece_, (i + 1) * piece_));
}

void LineIndex::build(const std::uint8_t* text, std::size_t end, std::uint8_t breakByte,
                      std::size_t origin) {
    running_.reset();
    breakByte_ = breakByte;
    origin_ = origin;
    counts_.assign(piecesFor(end), 0);
    recountPieces(text, end, 0, counts_.size());
}

void LineIndex::buildBeside(const std::uint8_t* text, std::size_t end, std::uint8_t breakByte,
                            std::size_t origin) {
    running_.reset();
    breakByte_ = breakByte;
    origin_ = origin;
    counts_.clear();
    auto c = std::make_unique<Count>();
    c->counts.assign(piecesFor(end), 0);
    const bool beside = platform::startBeside(c->thread, [c = c.get(), text, end, origin, piece = piece_, breakByte] {
        for (std::size_t i = 0; i < c->counts.size(); ++i) {
            c->counts[i] = static_cast<std::uint32_t>(
                breaksAmongPlaces(text, end, origin, i * piece, (i + 1) * piece, breakByte));
            c->piecesDone.store(i + 1, std::memory_order_release);
        }
        c->done.store(true, std::memory_order_release);
    });
    if (!beside) {
        build(text, end, breakByte, origin);  // no thread to be had: counted here instead
        return;
    }
    running_ = std::move(c);
}

void LineIndex::settle() const {
    if (!running_) return;
    running_->thread.join();
    counts_ = std::move(running_->counts);
    running_.reset();
}

bool LineIndex::complete() const {
    if (!running_) return true;
    // A finished count is taken over at once; a running one is left alone.
    if (!running_->done.load(std::memory_order_acquire)) return false;
    settle();
    return true;
}

std::size_t LineIndex::breaksIn(const std::uint8_t* text, std::size_t from, std::size_t length) const {
    // While the count runs, the pieces it has finished are used and the rest is counted
    // from the bytes: never slower than counting them all.
    // complete() first: a count that has ended is taken over by it.
    const bool whole = complete();
    const std::vector<std::uint32_t>* counts = whole ? &counts_ : &running_->counts;
    const std::size_t ready = whole ? counts_.size() : running_->piecesDone.load(std::memory_order_acquire);
    // In places of the block.
    const std::size_t start = origin_ + from;
    const std::size_t to = start + length;
    const std::size_t firstWhole = (start + piece_ - 1) / piece_;
    // Pieces [firstWhole, lastWhole) lie inside and are counted.
    const std::size_t lastWhole = std::min(to / piece_, std::max(ready, firstWhole));
    if (firstWhole >= lastWhole) return count(text, from, length);
    std::size_t n = count(text, from, firstWhole * piece_ - start);
    for (std::size_t i = firstWhole; i < lastWhole; ++i) n += (*counts)[i];
    return n + count(text, lastWhole * piece_ - origin_, to - lastWhole * piece_);
}

void LineIndex::replaced(const std::uint8_t* text, std::size_t end, std::size_t at,
                         std::size_t oldLength, std::size_t newLength, std::size_t oldBreaks) {
    settle();
    const std::size_t newBreaks = count(text, at, newLength);
    const bool grew = newLength >= oldLength;
    const std::size_t shift = grew ? newLength - oldLength : oldLength - newLength;
    const std::size_t pieces = piecesFor(end);
    // In places of the block: where the change begins and where the text ends.
    const std::size_t changeAt = origin_ + at;
    const std::size_t textEnd = origin_ + end;
    // A piece's count changes by what the change did to the breaks before each of its two
    // ends. Before a boundary at or ahead of the change nothing changed. Behind the change,
    // from farStart on, only moved bytes lie on both sides of a boundary b, and the breaks
    // before it changed by
    //   newBreaks − oldBreaks − (breaks in the `shift` bytes after b)   when the text grew,
    //   newBreaks − oldBreaks + (breaks in the `shift` bytes before b)  when it shrank,
    // both read in the new text. A piece with a boundary inside the change is counted again.
    const std::size_t farStart = changeAt + std::max(oldLength, newLength);
    const std::ptrdiff_t base =
        static_cast<std::ptrdiff_t>(newBreaks) - static_cast<std::ptrdiff_t>(oldBreaks);
    auto across = [&](std::size_t b) -> std::optional<std::ptrdiff_t> {
        if (b <= changeAt) return 0;
        if (b < farStart) return std::nullopt;
        if (grew) return base - static_cast<std::ptrdiff_t>(countPlaces(text, end, b, b + shift));
        return base + static_cast<std::ptrdiff_t>(countPlaces(text, end, b - shift, b));
    };
    counts_.resize(std::max(counts_.size(), pieces), 0);  // pieces newly reached held nothing
    const std::size_t first = changeAt / piece_;
    const std::size_t firstFar = (farStart + piece_ - 1) / piece_;  // both ends behind the change
    // Pieces wholly behind the change keep their counts when nothing moved; when bytes did,
    // each costs `shift` bytes read, unless that is more than counting them all again.
    std::size_t last = shift == 0 ? std::min(firstFar, counts_.size()) : counts_.size();
    const std::size_t behind = last > firstFar ? last - firstFar : 0;
    const std::size_t behindBytes = textEnd > firstFar * piece_ ? textEnd - firstFar * piece_ : 0;
    std::size_t recountFrom = last;
    std::size_t recountTo = first;
    if (shift != 0 && behind > 0 && shift * (behind + 1) >= behindBytes) {
        recountFrom = first;
        recountTo = last;
        last = first;
    }
    std::optional<std::ptrdiff_t> left = across(first * piece_);
    for (std::size_t i = first; i < last; ++i) {
        const std::optional<std::ptrdiff_t> right = across((i + 1) * piece_);
        if (left && right) {
            counts_[i] = static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(counts_[i]) + *right - *left);
        } else {
            recountFrom = std::min(recountFrom, i);
            recountTo = std::max(recountTo, i + 1);
        }
        left = right;
    }
    counts_.resize(pieces);
    if (recountFrom < recountTo)
        recountPieces(text, end, std::min(recountFrom, pieces), std::min(recountTo, pieces));
}

void LineIndex::replacedInFront(const std::uint8_t* text, std::size_t end, std::size_t at,
                                std::size_t newLength, std::size_t newOrigin) {
    settle();
    // What follows the change kept its places, so only the pieces from the lower of the two
    // origins to the change's end hold other bytes than before.
    const std::size_t from = std::min(origin_, newOrigin);
    origin_ = newOrigin;
    const std::size_t changeEnd = newOrigin + at + newLength;
    counts_.resize(piecesFor(end), 0);
    recountPieces(text, end, from / piece_, std::min((changeEnd + piece_ - 1) / piece_, counts_.size()));
}

void LineIndex::movedBy(std::size_t pieces) {
    settle();
    counts_.insert(counts_.begin(), pieces, 0);
    origin_ += pieces * piece_;
}

bool LineIndex::agreesWith(const std::uint8_t* text, std::size_t end) const {
    settle();
    if (counts_.size() != piecesFor(end)) return false;
    for (std::size_t i = 0; i < counts_.size(); ++i)
        if (counts_[i] != countPlaces(text, end, i * piece_, (i + 1) * piece_)) return false;
    return true;
}

}  // namespace core
