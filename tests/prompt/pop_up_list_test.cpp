// The pick list: where its box stands, how it looks, its keys, and the screen put back.
#include "prompt/pop_up_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/headless/headless.h"
#include "tests/prompt/asking.h"

namespace {

using headless::Headless;
using headless::padded;
using prompt::CloseKind;
using prompt::HotLetters;
using prompt::PopupResult;
using testing_prompt::whileAsking;

// Items of one width, as the file list and the menus hand them over.
struct Items {
    std::vector<char> slots;
    std::size_t count = 0, width = 0;
    HotLetters hot = HotLetters::UpperCase;

    // minWidth 12: the file list's slots.
    Items(const std::vector<std::string>& names, HotLetters hotLetters = HotLetters::UpperCase,
          std::size_t minWidth = 1)
        : count(names.size()), width(minWidth), hot(hotLetters) {
        for (const auto& n : names) width = std::max(width, n.size());
        slots.assign(count * width, '\0');
        for (std::size_t i = 0; i < count; ++i)
            std::copy(names[i].begin(), names[i].end(), slots.begin() + static_cast<long>(i * width));
    }
    prompt::PopupItems view() const { return {slots.data(), count, width, hot}; }
};

std::vector<std::string> numbered(std::size_t n) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < n; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "F%02zu.TXT", i);
        names.push_back(name);
    }
    return names;
}

// What the list showed just before its last key, and how it closed.
struct Outcome {
    PopupResult result{CloseKind::Esc, 0, 0};
    std::vector<std::string> rows;  // the whole screen, row by row
};

// Opens the list, types the keys, looks at the screen, then closes it with the closing key.
Outcome runList(Headless& h, const Items& items, int row, int column, std::size_t initial,
                std::string_view keyNames, std::string_view closing = "Enter") {
    Outcome out;
    const bool closed = whileAsking(h, [&] {
        h.keys(keyNames).then([&] {
            for (int r = 0; r < h.pc.rows(); ++r) out.rows.push_back(h.row(r));
        });
        h.keys(closing);
        out.result = prompt::chooseFromList(items.view(), row, column, initial);
    });
    EXPECT_TRUE(closed) << "the list did not close";
    return out;
}

TEST(PopupList, FileListBoxOn25RowsShows21NamesUnderAFrameFromRow2) {
    Headless h;
    const Items items(numbered(30), HotLetters::EitherCase, 12);
    const Outcome o = runList(h, items, 3, 32, 0, "");
    // The frame spans columns 31 to 46 from row 2; names at columns 33 to 44 from row 3.
    EXPECT_EQ(o.rows[2].substr(31, 16), "\xC9" + std::string(14, '\xCD') + "\xBB");
    EXPECT_EQ(o.rows[3].substr(31, 16), "\xBA F00.TXT      \xBA");
    EXPECT_EQ(o.rows[23].substr(31, 16), "\xBA F20.TXT      \xBA");
    EXPECT_EQ(o.rows[24].substr(31, 16), "\xC8" + std::string(14, '\xCD') + "\xBC");
    EXPECT_EQ(o.rows[24].substr(0, 31), h.row(24).substr(0, 31));  // the bar beside it stays
}

TEST(PopupList, TheLook) {
    Headless h;
    const Items items({"Full screen", "Split screen"});
    std::vector<std::vector<int>> attrs;
    whileAsking(h, [&] {
        h.then([&] {
            for (int r = 9; r <= 12; ++r) {
                attrs.emplace_back();
                for (int c = 9; c <= 24; ++c) attrs.back().push_back(h.attribute(r, c));
            }
        });
        h.keys("Enter");
        prompt::chooseFromList(items.view(), 10, 10, 0);
    });
    ASSERT_EQ(attrs.size(), 4u);
    // Row 9: frame. Row 10: frame, blank, the selected item across all 12 columns, blank,
    // frame. Row 11: the unselected item with its hot letter S in white.
    for (int a : attrs[0]) EXPECT_EQ(a, 0x0F);
    const std::vector<int> selectedRow = {0x0F, 0x07, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70,
                                          0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x07, 0x0F};
    const std::vector<int> otherRow = {0x0F, 0x07, 0x0F, 0x07, 0x07, 0x07, 0x07, 0x07,
                                       0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x0F};
    EXPECT_EQ(attrs[1], selectedRow);
    EXPECT_EQ(attrs[2], otherRow);
    for (int a : attrs[3]) EXPECT_EQ(a, 0x0F);
}

// Keys from an initial index: the item selected and the item on the first visible row.
struct KeyCase {
    const char* name;
    std::size_t items;
    int screenRows;
    int anchorRow;
    std::size_t initial;
    const char* keys;
    std::size_t selected;
    std::size_t top;
};

class PopupKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(PopupKeys, SelectionAndScroll) {
    const KeyCase& k = GetParam();
    Headless h(80, k.screenRows);
    const Items items(numbered(k.items));
    const Outcome o = runList(h, items, k.anchorRow, 32, k.initial, k.keys);
    EXPECT_EQ(o.result.kind, CloseKind::Enter);
    EXPECT_EQ(o.result.selected, k.selected);
    // The first visible row names the top item; the selected one is in the highlight.
    const int firstRow = std::max(k.anchorRow, 1);
    char top[32];
    std::snprintf(top, sizeof top, "F%02zu.TXT", k.top);
    EXPECT_EQ(o.rows[static_cast<std::size_t>(firstRow)].substr(33, 7), top);
}

const KeyCase KEY_CASES[] = {
    // One item: every key keeps it.
    {"one item Down", 1, 25, 3, 0, "Down", 0, 0},
    {"one item Up", 1, 25, 3, 0, "Up", 0, 0},
    {"one item Home End", 1, 25, 3, 0, "Home End", 0, 0},
    {"one item PgUp PgDn", 1, 25, 3, 0, "PgUp PgDn", 0, 0},
    // Wrap-arounds, both ways.
    {"Down on the last wraps to the first", 5, 25, 3, 4, "Down", 0, 0},
    {"Up on the first wraps to the last", 5, 25, 3, 0, "Up", 4, 0},
    {"Down past the last of 30 shows the start", 30, 25, 3, 29, "Down", 0, 0},
    {"Up on the first of 30 shows the last 21", 30, 25, 3, 0, "Up", 29, 9},
    // An initial index past the end: the last item, on the last visible row.
    {"initial past the end", 30, 25, 3, 99, "", 29, 9},
    {"initial below the box", 30, 25, 3, 25, "", 25, 5},
    // 25 rows and 30 names: 21 shown, PgDn and PgUp by 20.
    {"PgDn by 20", 30, 25, 3, 0, "PgDn", 20, 0},
    {"PgDn past the end is End", 30, 25, 3, 0, "PgDn PgDn", 29, 9},
    {"PgUp by 20", 30, 25, 3, 29, "PgUp", 9, 9},
    {"PgUp past the start is Home", 30, 25, 3, 29, "PgUp PgUp", 0, 0},
    {"Down off the last visible row scrolls one", 30, 25, 3, 20, "Down", 21, 1},
    {"Up above the first visible row scrolls one", 30, 25, 3, 29, "PgUp Up", 8, 8},
    {"Home", 30, 25, 3, 25, "Home", 0, 0},
    {"End", 30, 25, 3, 0, "End", 29, 9},
    {"grey and keypad keys alike", 30, 25, 3, 0, "KP-Down KP-PgDn KP-End KP-Up", 28, 9},
    // A box that reaches the last row of 12 shows one item: PgDn and PgUp move by 0.
    {"one visible row PgDn", 3, 12, 10, 0, "PgDn", 0, 0},
    {"one visible row PgUp", 3, 12, 10, 1, "PgUp", 1, 1},
    {"one visible row Down scrolls", 3, 12, 10, 0, "Down", 1, 1},
    // Keys with no meaning in a list.
    {"Left Right Tab F1 ignored", 5, 25, 3, 2, "Left Right Tab F1 Del Ins", 2, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, PopupKeys, testing::ValuesIn(KEY_CASES),
                         [](const auto& p) { return headless::caseName(p.param.name); });

// The letter jump: the next item after the selected one with that hot letter, wrapping.
struct LetterCase {
    const char* name;
    std::vector<std::string> items;
    HotLetters hot;
    std::size_t initial;
    const char* keys;
    std::size_t selected;
};

class PopupLetters : public testing::TestWithParam<LetterCase> {};

TEST_P(PopupLetters, Jump) {
    const LetterCase& k = GetParam();
    Headless h;
    const Items items(k.items, k.hot);
    const Outcome o = runList(h, items, 3, 32, k.initial, k.keys);
    EXPECT_EQ(o.result.selected, k.selected);
}

const std::vector<std::string> AROUND = {"A.TXT", "README.TXT", "MAIN.C", "RUN.BAT", "Z.TXT"};

const LetterCase LETTER_CASES[] = {
    {"r selects the next R after the selection", AROUND, HotLetters::UpperCase, 2, "r", 3},
    {"a second r wraps round to the first R", AROUND, HotLetters::UpperCase, 2, "r r", 1},
    {"upper case R alike", AROUND, HotLetters::UpperCase, 2, "S-R", 3},
    {"a letter no other item has", AROUND, HotLetters::UpperCase, 2, "m", 2},
    {"a letter no item has", AROUND, HotLetters::UpperCase, 2, "q", 2},
    {"a digit", {"1.TXT", "2.TXT", "3.TXT"}, HotLetters::UpperCase, 0, "2", 0},
    {"1ST.TXT has the hot letter S", {"A.TXT", "1ST.TXT"}, HotLetters::UpperCase, 0, "s", 1},
    {"lower case letters are no menu's hot letter", {"Full screen", "split screen"},
     HotLetters::UpperCase, 0, "s", 0},
    {"12 rows has none, 25 Rows has R", {"12 rows", "25 Rows"}, HotLetters::UpperCase, 1, "r", 1},
    {"file names: lower case counts", {"a.txt", "readme.txt", "main.c"}, HotLetters::EitherCase,
     0, "r", 1},
    {"file names: either case typed", {"a.txt", "Readme.txt", "main.c"}, HotLetters::EitherCase,
     0, "S-R", 1},
    {"file names: the first letter, after digits", {"a.txt", "2nd.txt", "main.c"},
     HotLetters::EitherCase, 0, "n", 1},
    {"the jump scrolls the selection onto the last row", numbered(30), HotLetters::UpperCase, 0,
     "f f f f f f f f f f f f f f f f f f f f f f f f f", 25},
};

INSTANTIATE_TEST_SUITE_P(Table, PopupLetters, testing::ValuesIn(LETTER_CASES),
                         [](const auto& p) { return headless::caseName(p.param.name); });

TEST(PopupList, ClosingKeys) {
    const struct {
        const char* keys;
        CloseKind kind;
    } cases[] = {{"Enter", CloseKind::Enter}, {"Esc", CloseKind::Esc}, {"C-c", CloseKind::CtrlC}};
    for (const auto& c : cases) {
        Headless h;
        const Items items(numbered(5));
        const Outcome o = runList(h, items, 3, 32, 1, "Down", c.keys);
        EXPECT_EQ(o.result.kind, c.kind) << c.keys;
        EXPECT_EQ(o.result.selected, 2u) << c.keys;
        EXPECT_EQ(o.result.buttons, 0) << c.keys;
    }
}

TEST(PopupList, The40ColumnScreenShiftsTheBoxToItsRightEdge) {
    Headless h(40, 25);
    const Items items(numbered(3), HotLetters::EitherCase, 12);
    const Outcome o = runList(h, items, 3, 32, 0, "");
    EXPECT_EQ(o.rows[2].substr(24, 16), "\xC9" + std::string(14, '\xCD') + "\xBB");
    EXPECT_EQ(o.rows[3].substr(24, 16), "\xBA F00.TXT      \xBA");
    EXPECT_EQ(o.rows[6].substr(24, 16), "\xC8" + std::string(14, '\xCD') + "\xBC");
}

TEST(PopupList, AnItemWiderThanTheScreenIsShownCutInsideIt) {
    Headless h;
    const std::string longName(100, 'x');
    const Items items({longName, "b"}, HotLetters::EitherCase);
    const Outcome o = runList(h, items, 3, 32, 0, "");
    EXPECT_EQ(o.rows[2], "\xC9" + std::string(78, '\xCD') + "\xBB");
    EXPECT_EQ(o.rows[3], "\xBA " + std::string(76, 'x') + " \xBA");
    EXPECT_EQ(o.rows[4], "\xBA b" + std::string(75, ' ') + " \xBA");
}

TEST(PopupList, TheCellsUnderTheBoxComeBackAsTheyWere) {
    Headless h;
    std::vector<std::uint16_t> before, during, after;
    const auto snapshot = [&](std::vector<std::uint16_t>& into) {
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c)
                into.push_back(static_cast<std::uint16_t>(h.character(r, c) | h.attribute(r, c) << 8));
    };
    const Items items(numbered(30));
    whileAsking(h, [&] {
        // Every cell different, in character and attribute.
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c)
                h.pc.write16(platform::pc::Pc::VIDEO_COLOUR + static_cast<unsigned>((r * 80 + c) * 2),
                             static_cast<std::uint16_t>(((r * 7 + c) & 0xFF) | ((r + c * 3) & 0xFF) << 8));
        snapshot(before);
        h.keys("PgDn").then([&] { snapshot(during); }).keys("Esc");
        prompt::chooseFromList(items.view(), 3, 32, 0);
        snapshot(after);
    });
    EXPECT_NE(during, before);
    EXPECT_EQ(after, before);
}

TEST(PopupList, AResizeWhileOpenDrawsTheScreenAndTheBoxAgainForTheNewSize) {
    Headless h;
    const Items items(numbered(30), HotLetters::EitherCase, 12);
    std::string row3, row33, status;
    PopupResult result{CloseKind::Enter, 0, 0};
    whileAsking(h, [&] {
        h.setText("some text\r\nunder the box|");
        h.run();  // drawn as the main loop draws it
        h.keys("End").then([&] { h.pc.setTextSize(100, 43); }).then([&] {
            row3 = h.row(3);
            row33 = h.row(33);
            status = h.row(0);
        });
        h.keys("Esc");
        result = prompt::chooseFromList(items.view(), 3, 32, 0);
    });
    // All 30 names fit now, the selection kept; the window and its status line under it.
    EXPECT_EQ(row3.substr(31, 16), "\xBA F00.TXT      \xBA");
    EXPECT_EQ(row33.substr(31, 16), "\xC8" + std::string(14, '\xCD') + "\xBC");
    EXPECT_EQ(status.substr(0, 16), " <no file name> ");
    EXPECT_EQ(result.selected, 29u);
    EXPECT_EQ(h.row(2), padded("under the box", 100));
    EXPECT_EQ(h.row(3), padded("", 100));
}

TEST(PopupList, ChooseFromStringsTakesTheLongestAsWidth) {
    Headless h;
    PopupResult result{CloseKind::Esc, 0, 9};
    std::string row10, row11;
    whileAsking(h, [&] {
        h.then([&] {
            row10 = h.row(10).substr(9, 16);
            row11 = h.row(11).substr(9, 16);
        });
        h.keys("Down Enter");
        result = prompt::chooseFromStrings("Full screen\0Split screen\0", 10, 10, 0);
    });
    EXPECT_EQ(row10, "\xBA Full screen  \xBA");
    EXPECT_EQ(row11, "\xBA Split screen \xBA");
    EXPECT_EQ(result.kind, CloseKind::Enter);
    EXPECT_EQ(result.selected, 1u);
}

}  // namespace
