#pragma once
// The number of line breaks in each fixed piece of a text, kept beside its block, so that a
// jump learns how many lines it passed from the pieces it crossed instead of from their
// bytes. Every change of the text's bytes tells the index what it replaced; the index then
// costs a few bytes read at each piece boundary behind the change (the bytes the change
// moved across it), far less than the move of the text itself.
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

    // Counts text[0, end) now; breakByte is the byte that ends a line in this text.
    void build(const std::uint8_t* text, std::size_t end, std::uint8_t breakByte);
    // The same on a thread of its own. The text must not change until settle().
    void buildBeside(const std::uint8_t* text, std::size_t end, std::uint8_t breakByte);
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

    // True when every piece's count is what a fresh count of the text gives.
    bool agreesWith(const std::uint8_t* text, std::size_t end) const;

    std::uint8_t breakByte() const { return breakByte_; }
    std::size_t pieceSize() const { return piece_; }

private:
    struct Count;  // the count on its own thread

    std::size_t count(const std::uint8_t* text, std::size_t from, std::size_t length) const;
    void recountPieces(const std::uint8_t* text, std::size_t end, std::size_t first,
                       std::size_t last) const;

    std::size_t piece_;
    std::uint8_t breakByte_ = 0x0D;
    mutable std::vector<std::uint32_t> counts_;  // breaks in piece i: [i * piece_, (i + 1) * piece_)
    mutable std::unique_ptr<Count> running_;     // while a count runs beside the editor
};

}  // namespace core
