// The pick list read with the mouse, through the simulated PC's mouse driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/keyboard.h"
#include "prompt/pop_up_list.h"
#include "tests/headless/headless.h"
#include "tests/prompt/asking.h"

namespace {

using headless::Headless;
using prompt::CloseKind;
using prompt::PopupResult;
using testing_prompt::whileAsking;

// Ten names laid end to end, each closed by its own NUL; the literal itself adds one more NUL
// behind the last.
constexpr char TEN[] = "ITEM0\0ITEM1\0ITEM2\0ITEM3\0ITEM4\0ITEM5\0ITEM6\0ITEM7\0ITEM8\0ITEM9\0";

// Opens the ten-item list with item 2 highlighted and lets the script run against it.
PopupResult openTen(Headless& h, const std::function<void()>& script) {
    // 99 is no index of the ten items, so a list that never returned cannot pass for a choice when
    // a test checks the selection.
    PopupResult result{CloseKind::Enter, 0, 99};
    // The script runs before the list opens and mostly just queues input; the steps it hands to
    // then() run later, while the list waits. The result is assigned only if the list returns.
    const bool closed = whileAsking(h, [&] {
        script();
        result = prompt::chooseFromStrings(TEN, 3, 10, 2);
    });
    EXPECT_TRUE(closed) << "the list did not close";
    return result;
}

// The highlight alone decides the item: Down takes it from 2 to 3, and the click reports 3. The
// look at the screen between press and release proves that the press by itself does not close the
// list.
TEST(PopupMouse, ALeftClickClosesOnlyOnceReleasedWithTheHighlightedItem) {
    Headless h;
    bool openWhileHeld = false;
    const PopupResult r = openTen(h, [&] {
        // The frame's corner stands at row 2, column 9, one up and one left of the 3 and 10 that
        // openTen passes, so finding it there means the box is still drawn.
        h.keys("Down").mouseButtons(1).then([&] { openWhileHeld = h.row(2)[9] == '\xC9'; });
        h.mouseButtons(0);
    });
    EXPECT_TRUE(openWhileHeld);
    EXPECT_EQ(r.kind, CloseKind::Click);
    EXPECT_EQ(r.buttons, 1);
    EXPECT_EQ(r.selected, 3u);
    EXPECT_EQ(h.row(2)[9], ' ');  // the box is gone
}

// The mask is fixed at the first reading with a button down, and the list closes when all are up.
// In 1, 3, 0 the right button comes too late and the mask stays 1; in 3, 2, 0 both were down at
// that first reading, so it stays 3 although the left is let go early.
TEST(PopupMouse, TheClickCarriesTheButtonsOfTheFirstReadingThatSawOneDown) {
    const struct {
        const char* name;
        std::vector<int> buttons;  // each a state of the buttons in turn; the last is all up
        std::uint8_t mask;
    } cases[] = {
        {"right", {2, 0}, 2},
        {"middle", {4, 0}, 4},
        {"left, then right added", {1, 3, 0}, 1},
        {"left and right at once, left let go first", {3, 2, 0}, 3},
    };
    for (const auto& c : cases) {
        Headless h;
        const PopupResult r = openTen(h, [&] {
            for (int b : c.buttons) h.mouseButtons(static_cast<std::uint8_t>(b));
        });
        EXPECT_EQ(r.kind, CloseKind::Click) << c.name;
        EXPECT_EQ(r.buttons, c.mask) << c.name;
        EXPECT_EQ(r.selected, 2u) << c.name;
    }
}

// Up takes the highlight from 2 to 1. By the time the list looks, the button is up again, so a
// reading of the present button state alone would miss this click.
TEST(PopupMouse, AClickReleasedBeforeTheListLooksStillCounts) {
    Headless h;
    const PopupResult r = openTen(h, [&] { h.keys("Up").mouseClick(2); });
    EXPECT_EQ(r.kind, CloseKind::Click);
    EXPECT_EQ(r.buttons, 2);
    EXPECT_EQ(r.selected, 1u);
}

TEST(PopupMouse, ThePointersPlaceDoesNotChooseAndIsPutBackAfterAClick) {
    Headless h;
    // A motion of 4 units is half a cell and too small to move the highlight, so item 2 is still
    // chosen. Afterwards the pointer must be back at (48, 48), not at the 52 it was pushed to.
    const PopupResult r = openTen(h, [&] { h.moveMouse(4, 4).mouseButtons(1).mouseButtons(0); });
    EXPECT_EQ(r.selected, 2u);
    EXPECT_EQ(h.pc.mouseX(), 48);
    EXPECT_EQ(h.pc.mouseY(), 48);
}

// Motions from the reference point (48, 48) in driver units; the list closes with Enter.
struct MotionCase {
    const char* name;
    // Sent one after another, since several small motions and one long one of the same sum may end
    // on different items.
    std::vector<std::pair<int, int>> moves;
    // Notches, positive for down; 0 sends no wheel input at all.
    int wheel;
    std::size_t selected;
};

class PopupMotion : public testing::TestWithParam<MotionCase> {};

TEST_P(PopupMotion, MovesTheHighlight) {
    const MotionCase& k = GetParam();
    Headless h;
    const PopupResult r = openTen(h, [&] {
        for (auto [dx, dy] : k.moves) h.moveMouse(dx, dy);
        if (k.wheel) h.wheel(k.wheel);
        h.keys("Enter");
    });
    EXPECT_EQ(r.kind, CloseKind::Enter);
    EXPECT_EQ(r.selected, k.selected);
}

// The highlight starts at 2. Down needs 8 units, up needs 16, and two motions of 8 up add up to
// one step. A motion gives one step however long it is: 24 at once ends on 3, three times 8 on 5.
// Wheel notches count singly, so -3 goes 2, 1, 0 and round to 9.
const MotionCase MOTIONS[] = {
    {"one cell down", {{0, 8}}, 0, 3},
    {"one cell up is inside the dead zone", {{0, -8}}, 0, 2},
    {"two cells up", {{0, -16}}, 0, 1},
    {"one cell up twice", {{0, -8}, {0, -8}}, 0, 1},
    {"half a cell down", {{0, 4}}, 0, 2},
    {"down three cells one by one", {{0, 8}, {0, 8}, {0, 8}}, 0, 5},
    {"down three cells at once counts once", {{0, 24}}, 0, 3},
    {"a diagonal gives only its horizontal part", {{8, 8}}, 0, 2},
    {"left and right do nothing", {{8, 0}, {-16, 0}}, 0, 2},
    {"a wheel notch down", {}, 1, 3},
    {"three wheel notches down", {}, 3, 5},
    {"two wheel notches up", {}, -2, 0},
    {"wheel up past the first wraps", {}, -3, 9},
};

INSTANTIATE_TEST_SUITE_P(Table, PopupMotion, testing::ValuesIn(MOTIONS),
                         [](const auto& p) { return headless::caseName(p.param.name); });

TEST(PopupMouse, TheMouseIsReportedOnlyWhileAListReadsIt) {
    Headless h;
    // Both start at the opposite of what is expected, so a step that never ran fails the test.
    bool before = true, during = false;
    whileAsking(h, [&] {
        before = h.mouseReported();
        // Esc closes the list; the x is left for the getKey after it, which must not turn the
        // reports on again.
        h.then([&] { during = h.mouseReported(); }).keys("Esc").keys("x");
        prompt::chooseFromStrings(TEN, 3, 10, 0);
        core::getKey();  // the next wait, outside the list
    });
    EXPECT_FALSE(before);
    EXPECT_TRUE(during);
    EXPECT_EQ(h.mouseReportChanges, (std::vector<bool>{true, false}));
}

TEST(PopupMouse, TheDriverIsAskedOncePerRunWhetherThereIsAMouse) {
    Headless h;
    std::size_t second = 99;
    whileAsking(h, [&] {
        // Esc ends the first list, and the motion and Enter belong to the second, where one cell
        // down takes item 2 to 3.
        h.keys("Esc").moveMouse(0, 8).keys("Enter");
        prompt::chooseFromStrings(TEN, 3, 10, 0);
        second = prompt::chooseFromStrings(TEN, 3, 10, 2).selected;
    });
    EXPECT_EQ(h.pc.mouseResets(), 1);
    EXPECT_EQ(second, 3u);  // the second list reads the mouse all the same
}

TEST(PopupMouse, WithoutAMouseTheListWorksFromTheKeyboard) {
    Headless h;
    h.pc.removeMouse();
    const PopupResult r = openTen(h, [&] {
        // The motion and the click must leave no trace: had the motion counted, Down would end on
        // 4, and a click would close the list as Click.
        h.moveMouse(0, 8).mouseButtons(1).mouseButtons(0).keys("Down Enter");
    });
    EXPECT_EQ(r.kind, CloseKind::Enter);
    EXPECT_EQ(r.selected, 3u);
    EXPECT_TRUE(h.mouseReportChanges.empty());
}

}  // namespace
