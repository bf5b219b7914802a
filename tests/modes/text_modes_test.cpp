// ROWS (Alt-F2) and COLUMNS (Alt-F8) on the EGA, VGA, CGA and SVGA models of the PC.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/editor_state.h"
#include "modes/mode_fonts.h"
#include "platform/pc/adapter_models.h"
#include "platform/pc/rom_fonts.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;

// The case names of ModeLists compare the command pointer with this constant, not the text behind
// it. A new entry should therefore use ROWS or COLUMNS and not spell the keys out.
constexpr const char* ROWS = "A-F2";
constexpr const char* COLUMNS = "A-F8";

// The list's items as it stood open, read from the rows under the anchor (7, 7).
std::function<void()> readList(Headless& h, std::vector<std::string>& items) {
    // The callback keeps references to both arguments and runs later, when the queued keys before
    // it have been handled, so h and items must live until then.
    return [&h, &items] {
        // Six rows are enough for the longest list expected here, which has five items, and the
        // row after it.
        for (int r = 7; r < 13; ++r) {
            std::string item = h.row(r).substr(7);
            item = item.substr(0, item.find('\xBA'));  // to the frame
            while (!item.empty() && item.back() == ' ') item.pop_back();
            while (!item.empty() && item.front() == ' ') item.erase(0, 1);
            // The first row without either word ends the list. With no list open that is already
            // row 7, so items stays empty, which is how the tests see a command that does nothing.
            if (item.find("rows") == std::string::npos && item.find("columns") == std::string::npos)
                break;
            items.push_back(item);
        }
    };
}

// One command on one adapter, with the list it should open.
struct Offered {
    std::string_view adapter;
    const char* command;
    std::vector<std::string> items;  // empty: the command does nothing
};

class ModeLists : public testing::TestWithParam<Offered> {};

TEST_P(ModeLists, OfferWhatTheAdapterHas) {
    const Offered& o = GetParam();
    Headless h(o.adapter);
    std::vector<std::string> shown;
    h.keys(o.command).then(readList(h, shown));
    // Esc closes the list without a choice. It is sent only where a list is expected, as otherwise
    // it would go to the editor itself.
    if (!o.items.empty()) h.keys("Esc");
    h.start();
    EXPECT_EQ(shown, o.items);
    EXPECT_EQ(h.pc.rows(), 25) << "nothing changes";
}

// The row counts follow from the scan lines divided by the font height: on the EGA 350 / 28 = 12,
// 350 / 14 = 25, 350 / 12 = 29 and 350 / 8 = 43, each rounded down.
const std::vector<std::string> EGA_ROWS{"12 rows", "25 rows", "29 rows", "43 rows"};
// The VGA has 400 lines: 400 / 28 = 14, 400 / 16 = 25 and 400 / 8 = 50. The item called "32 rows"
// really gives 400 / 12 = 33, as the RowChoices case for it expects.
const std::vector<std::string> VGA_ROWS{"14 rows", "25 rows", "32 rows", "50 rows"};
const std::vector<std::string> COLUMN_ITEMS{"40 columns", "80 columns", "132 columns"};
const std::vector<std::string> HERCULES_ROWS{"25 rows", "29 rows", "43 rows"};
const std::vector<std::string> HERCULES_COLUMNS{"80 columns", "90 columns"};

INSTANTIATE_TEST_SUITE_P(
    Adapters, ModeLists,
    testing::Values(Offered{"ega", ROWS, EGA_ROWS}, Offered{"ega", COLUMNS, COLUMN_ITEMS},
                    Offered{"ega-mono", ROWS, EGA_ROWS}, Offered{"ega-mono", COLUMNS, {}},
                    Offered{"vga", ROWS, VGA_ROWS}, Offered{"vga", COLUMNS, COLUMN_ITEMS},
                    Offered{"vga-mono", ROWS, VGA_ROWS}, Offered{"vga-mono", COLUMNS, {}},
                    Offered{"cga", ROWS, {}}, Offered{"cga", COLUMNS, {"40 columns", "80 columns"}},
                    Offered{"mda", ROWS, {}}, Offered{"mda", COLUMNS, {}},
                    Offered{"hgc", ROWS, {}}, Offered{"hgc", COLUMNS, {}},
                    Offered{"mcga", ROWS, {}}, Offered{"mcga", COLUMNS, {}},
                    Offered{"hgc+", ROWS, HERCULES_ROWS}, Offered{"hgc+", COLUMNS, HERCULES_COLUMNS},
                    Offered{"incolor", ROWS, HERCULES_ROWS},
                    Offered{"vga+hgc+", COLUMNS, HERCULES_COLUMNS}),
    [](const auto& p) {
        return headless::caseName(std::string(p.param.adapter) +
                                  (p.param.command == ROWS ? "_rows" : "_columns"));
    });

TEST(ModeLists, TheColumnListStartsOnEightyColumnsAndTheWideScreenGetsTheSvgaRows) {
    Headless h("vga");
    std::vector<std::string> wide;
    std::uint8_t highlighted = 0;
    // The items start on screen row 7, so row 8 is the second one, "80 columns". Down then Enter
    // from there must reach 132, which confirms the starting place a second time.
    h.keys(COLUMNS).then([&] { highlighted = h.attribute(8, 8); }).keys("Down Enter");
    // Read after the change to 132 columns: the same command on the same adapter now offers other
    // rows than the VGA list above.
    h.keys(ROWS).then(readList(h, wide)).keys("Esc");
    h.start();
    EXPECT_EQ(highlighted, 0x70) << "\"80 columns\" highlighted first";
    EXPECT_EQ(h.pc.columns(), 132);
    EXPECT_EQ(wide, (std::vector<std::string>{"25 rows", "30 rows", "43 rows", "50 rows", "60 rows"}));
}

// The size and font height expected after the keys. The rows are those the card shows, which may
// differ from the number in the list.
struct RowChoice {
    std::string_view name, adapter;
    std::string keys;
    int columns, rows, fontHeight;
};

class RowChoices : public testing::TestWithParam<RowChoice> {};

TEST_P(RowChoices, GiveTheRowsTheFontsMake) {
    const RowChoice& c = GetParam();
    Headless h(c.adapter);
    h.keys(c.keys);
    h.start();
    EXPECT_EQ(h.pc.columns(), c.columns);
    EXPECT_EQ(h.pc.rows(), c.rows);
    EXPECT_EQ(h.pc.fontHeight(), c.fontHeight);
    // Below 60 columns the key bar takes two rows: 40 x 43 ends its text on row 43 - 2 - 1 = 40,
    // while 80 x 43 ends it on row 41.
    EXPECT_EQ(core::ed().lastTextRow, c.rows - 2 - (c.columns < 60 ? 1 : 0));
    EXPECT_EQ(h.row(core::ed().lastTextRow + 1).substr(0, 6), "F1quit") << "the bar below the text";
}

// Row lists open on the first item, so Down takes the second, which is 25 rows even when 43 are
// showing. The column list opens on 80, so Home is needed for 40 and End for 132.
INSTANTIATE_TEST_SUITE_P(
    Modes, RowChoices,
    testing::Values(RowChoice{"EGA 12 rows", "ega", "A-F2 Enter", 80, 12, 28},
                    RowChoice{"VGA 14 rows", "vga", "A-F2 Enter", 80, 14, 28},
                    RowChoice{"EGA 29 rows", "ega", "A-F2 Down Down Enter", 80, 29, 12},
                    RowChoice{"VGA 33 rows", "vga", "A-F2 Down Down Enter", 80, 33, 12},
                    RowChoice{"EGA 43 rows", "ega", "A-F2 End Enter", 80, 43, 8},
                    RowChoice{"VGA 50 rows", "vga", "A-F2 End Enter", 80, 50, 8},
                    RowChoice{"EGA 43 then 25", "ega", "A-F2 End Enter A-F2 Down Enter", 80, 25, 14},
                    RowChoice{"EGA 80x43 to 40 columns", "ega", "A-F2 End Enter A-F8 Home Enter",
                              40, 43, 8},
                    RowChoice{"VGA 132 columns", "vga", "A-F8 End Enter", 132, 25, 16},
                    RowChoice{"VGA 132 by 60", "vga", "A-F8 End Enter A-F2 End Enter", 132, 60, 8}),
    [](const auto& p) { return headless::caseName(p.param.name); });

TEST(TextModes, TheFontsInTheAdapterAreTheRomsAndTheCarriedOne) {
    Headless h("ega");
    std::vector<std::uint8_t> font28, font12;
    // The adapter's font has 32 bytes per code whatever the height, so code 41h starts at 41h x
    // 32. It is copied in the callback because the next mode set replaces it.
    h.keys("A-F2 Enter").then([&] {
        font28.assign(h.pc.font().begin() + 0x41 * 32, h.pc.font().begin() + 0x41 * 32 + 28);
    });
    h.keys("A-F2 Down Down Enter").then([&] {
        font12.assign(h.pc.font().begin() + 0x41 * 32, h.pc.font().begin() + 0x41 * 32 + 12);
    });
    h.start();
    const auto rom14 = platform::pc::romFont8x14();
    for (int line = 0; line < 28; ++line)
        EXPECT_EQ(font28[static_cast<std::size_t>(line)], rom14[0x41 * 14 + line / 2]) << line;
    EXPECT_EQ(font12, (std::vector<std::uint8_t>{0x00, 0x38, 0x6C, 0xC6, 0xC6, 0xC6, 0xFE, 0xC6,
                                                 0xC6, 0xC6, 0x00, 0x00}));
    EXPECT_EQ(h.pc.read8(0x487) & 0x01, 0) << "cursor emulation back as it was";
}

TEST(TextModes, WithoutConventionalMemoryTheModeStaysWithoutTheFont) {
    Headless h("ega");
    h.pc.limitDosMemory(0);
    // The same keys give 29 rows in the RowChoices case for the EGA. With no DOS memory to be had
    // the editor must stay usable at 25 rows, with its key bar on row 24.
    h.keys("A-F2 Down Down Enter");
    h.start();
    EXPECT_EQ(h.pc.rows(), 25);
    EXPECT_EQ(h.row(24).substr(0, 6), "F1quit");
}

TEST(TextModes, CgaFortyColumnsHasATwoRowBarAndEightyColumnsComeBack) {
    Headless h("cga");
    int fortyRows = 0, fortyLast = 0, mode = 0;
    std::string barTop, barBottom;
    // Everything about the 40-column screen is noted here, since the second command has replaced
    // that screen by the time start() returns.
    h.keys("A-F8 Up Enter").then([&] {
        fortyRows = h.pc.rows();
        fortyLast = core::ed().lastTextRow;
        mode = h.pc.read8(0x449);
        barTop = h.row(23).substr(0, 40);
        barBottom = h.row(24).substr(0, 40);
    });
    h.keys("A-F8 Enter");
    h.start();
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(fortyRows, 25);
    // 25 rows less the two of the bar leave rows 0 to 22 for the text, and the bar is on rows 23
    // and 24. Its text simply runs on after column 39, so "F6paste" is split between them.
    EXPECT_EQ(fortyLast, 22);
    EXPECT_EQ(barTop, "F1quit F2undo F3print F4mark F5cut F6pas");
    EXPECT_EQ(barBottom.substr(0, 8), "te F7sav");
    EXPECT_EQ(h.pc.read8(0x449), 3);
    EXPECT_EQ(h.pc.columns(), 80);
}

// Fewer columns than the cursor's: the line scrolls so that the cursor stays on the screen,
// in the same text position; also for the file behind SWAP, whose cursor was placed for the
// wider mode.
TEST(TextModes, FortyColumnsKeepTheCursorOfALongLineOnTheScreen) {
    const struct {
        const char* what;
        const char* keys;
    } cases[] = {
        {"the active file", "A-F8 Home Enter"},
        {"the file behind SWAP", "C-F7 A-F8 Home Enter C-F7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Headless h("vga");
        h.start();
        // The bar marks where the cursor goes and is not part of the text. "short" with its line
        // end is 7 bytes and the w's are 70, so the cursor stands on the x at offset 77.
        h.setText("short\r\n" + std::string(70, 'w') + "|x\r\nlast");
        h.keys(c.keys);
        h.run();
        EXPECT_EQ(h.pc.columns(), 40);
        const core::FileSlot& s = core::slot();
        EXPECT_EQ(s.cursor, 77u);
        EXPECT_LT(s.cursorCol, 40);
        // The screen column and the scroll must still add up to text column 70. On a 40-column
        // screen this means a scroll of at least 70 - 39 = 31.
        EXPECT_EQ(s.hScroll + static_cast<core::DisplayColumn>(s.cursorCol), 70u);
        EXPECT_EQ(h.character(s.cursorRow, s.cursorCol), 'x');
    }
}

// A size gate that takes only the sizes given and writes down every size it is asked.
struct Gate {
    // The size is noted before it is looked up, so asked holds the refused sizes too, in the order
    // of the tries.
    std::vector<std::pair<int, int>> allowed, asked;
    static bool check(void* self, int columns, int rows) {
        auto* g = static_cast<Gate*>(self);
        g->asked.push_back({columns, rows});
        for (auto size : g->allowed)
            if (size == std::pair{columns, rows}) return true;
        return false;
    }
};

TEST(TextModes, OneHundredThirtyTwoColumnsFromFiftyRowsTriesFortyThreeThirtyAndTwentyFive) {
    Headless h("vga", "trident2");
    Gate gate{{{80, 25}, {80, 50}, {132, 25}}, {}};
    // The gate goes in after 50 rows are set, so that asked lists just the tries for 132 columns.
    h.keys("A-F2 End Enter").then([&] {
        h.pc.setSizeGate(&Gate::check, &gate);
    });
    h.keys("A-F8 End Enter");
    h.start();
    // From 50 rows the search begins at 43 and goes down until a size is taken. The gate refuses
    // 43 and 30, and nothing is asked after 25 was accepted.
    EXPECT_EQ(gate.asked, (std::vector<std::pair<int, int>>{{132, 43}, {132, 30}, {132, 25}}));
    EXPECT_EQ(h.pc.columns(), 132);
    EXPECT_EQ(h.pc.rows(), 25);
    // 132 x 25 x 2 = 6600, so the field belongs to the mode that was set and not to one of the two
    // refused before it.
    EXPECT_EQ(h.pc.read16(0x44C), 6600) << "the length of the entry that took";
}

TEST(TextModes, ASizeTheMonitorRefusesLeavesTheModeAsItWas) {
    Headless h("vga");
    Gate gate{{{80, 25}}, {}};
    h.pc.setSizeGate(&Gate::check, &gate);
    // Both choices are refused, one for its rows and one for its columns. The BIOS fields and the
    // font height are checked as well, since a mode set begun too early would show there.
    h.keys("A-F2 End Enter A-F8 End Enter");
    h.start();
    EXPECT_EQ(h.pc.rows(), 25);
    EXPECT_EQ(h.pc.columns(), 80);
    EXPECT_EQ(h.pc.read8(0x484), 24);
    EXPECT_EQ(h.pc.read16(0x44C), 4096);
    EXPECT_EQ(h.pc.fontHeight(), 16);
    EXPECT_EQ(h.row(24).substr(0, 6), "F1quit") << "a working editor";
}

TEST(TextModes, AChipsetWithoutTheModesKeepsTheScreen) {
    for (const char* chip : {"bf03", "ncr", "cr2e", "ct", "ahead-a", "none"}) {
        Headless h("vga", chip);
        h.keys("A-F8 End Enter");
        h.start();
        EXPECT_EQ(h.pc.columns(), 80) << chip;
        EXPECT_EQ(h.row(0).substr(0, 15), " <no file name>") << chip << ": redrawn";
        EXPECT_EQ(h.row(24).substr(0, 6), "F1quit") << chip;
    }
}

TEST(TextModes, OneHundredThirtyTwoColumnsUseTheModesOfTheChipsetFound) {
    // Cards whose probe finds only the VESA BIOS but whose BIOS also sets the modes of the
    // chipset its ROM text names: the stronger finding decides which call is made.
    struct Case {
        std::string_view name;
        std::uint16_t romOffset;
        std::string_view romText;
        std::string_view modesOf;
        std::uint8_t mode;  // what the BIOS reports afterwards
    };
    // The two cases go opposite ways: the Tseng text wins over VESA and gives mode 23h, while with
    // the Paradise text VESA's mode 109h is still used, of which the byte at 449h shows 09h.
    const Case cases[] = {{"Tseng text", 0x0076, "Tseng", "et3000", 0x23},
                          {"Paradise text", 0x003C, "PARADISE SYSTEMS, INC.", "paradise", 0x09}};
    for (const Case& c : cases) {
        const platform::pc::RomText rom[] = {{c.romOffset, c.romText}, {0x0009, "22"}};
        // The card stays a VESA one for the probe; just its ROM text and the modes its BIOS
        // accepts are exchanged.
        platform::pc::Chipset card = platform::pc::chipset("vesa").value();
        card.rom = rom;
        card.modes = platform::pc::chipset(c.modesOf).value().modes;
        Headless h(platform::pc::adapterModel("vga").value(), card);
        h.keys("A-F8 End Enter");
        h.start();
        EXPECT_EQ(h.pc.columns(), 132) << c.name;
        EXPECT_EQ(h.pc.read8(0x449), c.mode) << c.name << ": 23h the ET3000's call, 109h VESA's";
    }
}

TEST(TextModes, TheCursorKeepsItsTextPositionOnTheLastTextRow) {
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\r\n";
    // Cursor on text row 40 of 80 × 43, then 25 rows.
    Headless h("ega");
    h.start();
    h.setText(text);
    h.keys("A-F2 End Enter");
    for (int i = 0; i < 39; ++i) h.keys("Down");
    int rowBefore = 0;
    std::size_t lineBefore = 0;
    h.then([&] {
        rowBefore = core::slot().cursorRow;
        lineBefore = core::slot().lineNumber;
    });
    h.keys("A-F2 Down Enter");
    h.run();
    EXPECT_EQ(rowBefore, 40);
    EXPECT_EQ(core::slot().cursorRow, 23);
    EXPECT_EQ(core::slot().lineNumber, lineBefore);
    EXPECT_EQ(h.row(23).substr(0, 8), "line 40 ");

    // Cursor on the last text row of 80 columns, then 40 columns.
    Headless c("cga");
    c.start();
    c.setText(text);
    for (int i = 0; i < 22; ++i) c.keys("Down");
    c.keys("A-F8 Up Enter");
    c.run();
    EXPECT_EQ(core::slot().cursorRow, 22);
    EXPECT_EQ(core::slot().lineNumber, 23u);
    EXPECT_EQ(c.row(22).substr(0, 8), "line 23 ");
}

TEST(TextModes, APaletteSetBeforeTheEditorSurvivesTheModeSet) {
    Headless h("vga");
    // Another program's palette: every register shifted.
    const std::uint8_t theirs[17] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
                                     0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11};
    // The BIOS call 1002h takes a table of 17 bytes at ES:DX, the 16 palette registers and then
    // the border. 2000h:0 is linear address 20000h, where the table is put.
    for (int i = 0; i < 17; ++i) h.pc.write8(0x20000 + static_cast<platform::Linear>(i), theirs[i]);
    platform::Registers r;
    r.ax = 0x1002;
    r.es = 0x2000;
    r.dx = 0;
    h.pc.video(r);
    h.keys("A-F2 End Enter");
    h.start();
    EXPECT_EQ(h.pc.rows(), 50);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(h.pc.palette()[static_cast<std::size_t>(i)], theirs[i]) << i;
}

TEST(PackedFont, UnpacksTheFourTriplesAndTheGlyphsItFixes) {
    // Three bytes describe two runs: two values, then their counts in the high and the low half of
    // the third. 00 7E D1 is 13 zeros and one 7Eh; the four triples give 14 + 2 + 3 + 2 = 21
    // bytes.
    const std::uint8_t triples[] = {0x00, 0x7E, 0xD1, 0x81, 0xA5, 0x11,
                                    0x81, 0xBD, 0x21, 0x99, 0x81, 0x11};
    std::uint8_t out[24] = {};
    EXPECT_EQ(modes::unpackFont(triples, out), 21u);
    const std::uint8_t expected[21] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD, 0x99, 0x81};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), out));
    // The first run alone has 13 bytes, so the unpacking has to stop in the middle of a run and
    // report the 5 bytes that fitted.
    std::uint8_t small[5] = {};
    EXPECT_EQ(modes::unpackFont(triples, small), 5u) << "never past the destination";

    std::vector<std::uint8_t> font(modes::FONT_12_BYTES);
    EXPECT_EQ(modes::unpackFont(modes::PACKED_FONT_12, font), modes::FONT_12_BYTES);
    // Twelve bytes per code put code 1 at bytes 12 to 23. The 13 zeros that open the packed data
    // cross into it: twelve are code 0, the last is the top line of code 1.
    EXPECT_EQ(std::vector<std::uint8_t>(font.begin() + 12, font.begin() + 24),
              (std::vector<std::uint8_t>{0x00, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD, 0x99, 0x81,
                                         0x7E, 0x00, 0x00}));
    EXPECT_EQ(std::vector<std::uint8_t>(font.begin() + 0xDB * 12, font.begin() + 0xDC * 12),
              std::vector<std::uint8_t>(12, 0xFF));
    EXPECT_EQ(modes::PACKED_FONT_12.size() % 3, 0u);
}

}  // namespace
