#pragma once
// Output primitives: cells written straight into the PC's text page, and the hardware
// cursor. Writers address cells linearly (row × columns + column) and do not clip: a write
// past the end of a row lands on the next.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/machine.h"

namespace screen {

struct ScreenGeometry {
    platform::Linear videoBase;
    int columns;
    int rows;
    std::optional<std::uint16_t> retracePort;  // every cell store waits for the retrace
};

inline constexpr std::uint8_t CONTINUATION_MARK = 0x04;

ScreenGeometry queryScreen();

// Writes cells for one geometry taken at its construction.
class CellWriter {
public:
    CellWriter();
    explicit CellWriter(const ScreenGeometry& g);
    void put(int row, int column, std::uint8_t character, std::uint8_t attribute);
    // n cells (character low, attribute high) from the column on, as n calls of put
    // would store them.
    void putRow(int row, int column, const std::uint16_t* cells, int n);
    // The Unicode character the cell just put stands for, in the PC's extension beside
    // video memory (put forgets it).
    void putCharacter(int row, int column, char32_t character);
    // The cell as video memory holds it: character low, attribute high.
    std::uint16_t get(int row, int column);
    const ScreenGeometry& geometry() const { return g_; }

private:
    ScreenGeometry g_;
    platform::Machine& m_;
};

void putCell(int row, int column, std::uint8_t character, std::uint8_t attribute);
// maxChars 0: no limit. Returns the characters written.
int writeText(int row, int column, std::string_view text, std::uint8_t attribute,
              std::size_t maxChars = 0);
// The text, cut at the row's end, then character 0 to the end of the row.
int writeTextClearRow(int row, int column, std::string_view text, std::uint8_t attribute);
void fillCells(int row, int column, int width, int height, std::uint8_t character,
               std::uint8_t attribute);
void placeCursor(int row, int column, bool insertAware);
void hideCursor();

}  // namespace screen
