#pragma once
// The number of line breaks in each fixed piece of a text, kept beside its block, so that a
// jump learns how many lines it passed from the pieces it crossed instead of from their
// bytes. Every change of the text's bytes tells the index what it replaced; the index then
// costs a few bytes read at each piece boundary behind the change (the bytes the change
// moved across it), far less than the move of the text itself.
//
// The pieces are fixed places of the text's block, not of the text: the text may begin
// some way into its block (the room an edit near its start moves the bytes in front of it
// into, instead of moving everything behind), and `origin` is where it begins. An edit that
// moves the bytes in front of it leaves every piece behind it as it was.
//
// A large text is counted on a thread of its own after its load, so that its first screen
// does not wait; until that count is done the pieces it has not reached are counted from
// their bytes. Whatever changes the text or its block waits for it first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace core {

class LineIndex {
public:
    static constexpr std::size_t DEFAULT_PIECE = std::size_t{1} << 16;

    // An empty text, complete.
    LineIndex() : LineIndex(DEFAULT_PIECE) {}
    explicit LineIndex(std::size_t pieceSize);
    LineIndex(const LineIndex& other);
    LineIndex& operator=(const LineIndex& other);
    LineIndex(LineIndex&& other) noexcept;
    LineIndex& operator=(LineIndex&& other) noexcept;
    ~LineIndex();

    // Counts text[0, end) now; breakByte is the byte that ends a line in this text, origin
    // the place in its block where the text begins.
    void build(const std::uint8_t* text, std::size_t end, std::uint8_t breakByte,
               std::size_t origin);
    // The same on a thread of its own. The text must not change until settle().
    void buildBeside(const std::uint8_t* text, std::size_t end, std::uint8_t breakByte,
                     std::size_t origin);
    // Waits for a count running on its own thread. Afterwards the index is complete.
    void settle() const;
    // True when the counts stand for the text; never waits.
    bool complete() const;

    // Line breaks in text[from, from + length): the pieces inside it from their counts,
    // the bytes at its ends (and, while the count still runs, those of the pieces it has
    // not reached) counted.
    std::size_t breaksIn(const std::uint8_t* text, std::size_t from, std::size_t length) const;

    // The text, now `end` bytes long, holds newLength bytes at `at` where it held oldLength
    // bytes with oldBreaks line breaks among them; what followed them has moved with the
    // difference. Waits for a running count first.
    void replaced(const std::uint8_t* text, std::size_t end, std::size_t at,
                  std::size_t oldLength, std::size_t newLength, std::size_t oldBreaks);
    // A change made the other way: the bytes in front of it moved, the text now begins at
    // newOrigin of its block, and what follows the change stayed where it was. The text
    // holds newLength new bytes at `at`. Costs a count of the bytes in front of the change.
    void replacedInFront(const std::uint8_t* text, std::size_t end, std::size_t at,
                         std::size_t newLength, std::size_t newOrigin);

    // The whole text moved `pieces` whole pieces further into its block, its bytes as they
    // were: each count moves with its piece.
    void movedBy(std::size_t pieces);

    // True when every piece's count is what a fresh count of the text gives.
    bool agreesWith(const std::uint8_t* text, std::size_t end) const;

    std::uint8_t breakByte() const { return breakByte_; }
    std::size_t pieceSize() const { return piece_; }
    std::size_t origin() const { return origin_; }

private:
    struct Count;  // the count on its own thread

    std::size_t count(const std::uint8_t* text, std::size_t from, std::size_t length) const;
    // The breaks in text[0, end) that lie in places [from, to) of the block.
    std::size_t countPlaces(const std::uint8_t* text, std::size_t end, std::size_t from,
                            std::size_t to) const;
    void recountPieces(const std::uint8_t* text, std::size_t end, std::size_t first,
                       std::size_t last) const;
    std::size_t piecesFor(std::size_t end) const { return (origin_ + end + piece_ - 1) / piece_; }

    std::size_t piece_;
    std::uint8_t breakByte_ = 0x0D;
    std::size_t origin_ = 0;  // the place in the block of the text's first byte
    // Breaks in piece i: places [i * piece_, (i + 1) * piece_) of the block.
    mutable std::vector<std::uint32_t> counts_;
    mutable std::unique_ptr<Count> running_;     // while a count runs beside the editor
};

}  // namespace core
