// The mouse in a pop-up list as a real terminal reports it: kitty under Xvfb, the pointer
// moved and clicked with xdotool. Skipped where kitty, Xvfb or xdotool is not installed;
// run in the plain build only.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/terminal/kitty_session.h"

namespace {

using terminal_test::eventually;
using terminal_test::installed;
using terminal_test::Kitty;
using terminal_test::lines;
using terminal_test::trimmed;

constexpr int COLUMNS = 90, ROWS = 30;

// The row of the screen (as kitty shows it, with its colours) that holds the text.
std::string rowHolding(const Kitty& k, const std::string& text) {
    for (const auto& row : lines(k.ansiText()))
        if (row.find(text) != std::string::npos) return row;
    return {};
}

// The selected item stands in black on light grey.
bool highlighted(const Kitty& k, const std::string& name) {
    const std::string row = rowHolding(k, name);
    const auto at = row.find(name);
    const auto grey = row.rfind("48:2:170:170:170", at);
    return at != std::string::npos && grey != std::string::npos;
}

TEST(MouseInKitty, TwoCellsDownMoveTheHighlightTwoItemsAndAClickOffersThatName) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "run once, in the plain build";
#endif
    for (const char* tool : {"kitty", "Xvfb", "xdotool"})
        if (!installed(tool)) GTEST_SKIP() << tool << " is not installed (apt-get install kitty xvfb xdotool)";
    Kitty k({{"four.txt", "4"}, {"one.txt", "1"}, {"three.txt", "3"}, {"two.txt", "2"}});
    ASSERT_TRUE(eventually([&] { return k.bottomRow().rfind("F1quit", 0) == 0; })) << k.text();
    const std::string window = lines(trimmed(k.xdotool("search --sync --class kitty"))).front();
    k.xdotool("windowfocus --sync " + window);
    // The window's size in pixels, for the cells' places.
    int width = 0, height = 0;
    for (const auto& line : lines(k.xdotool("getwindowgeometry --shell " + window))) {
        if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
        if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
    }
    ASSERT_GT(width, 0);
    const auto pointAt = [&](int column, int row) {
        k.xdotool("mousemove --window " + window + " " + std::to_string((2 * column + 1) * width / (2 * COLUMNS)) +
                  " " + std::to_string((2 * row + 1) * height / (2 * ROWS)));
    };
    pointAt(60, 15);  // away from the list, before it opens

    k.xdotool("key alt+F7");
    ASSERT_TRUE(eventually([&] { return k.bottomRow().find("Load:") != std::string::npos; })) << k.text();
    k.xdotool("type '*.txt'");
    k.xdotool("key Return");
    ASSERT_TRUE(eventually([&] { return highlighted(k, "four.txt"); })) << k.ansiText();

    // Each cell of motion is one item; the first report only tells where the pointer is.
    pointAt(61, 15);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pointAt(61, 16);
    ASSERT_TRUE(eventually([&] { return highlighted(k, "one.txt"); })) << k.ansiText();
    pointAt(61, 17);
    ASSERT_TRUE(eventually([&] { return highlighted(k, "three.txt"); })) << k.ansiText();

    // The click takes the highlighted name, wherever the pointer is.
    k.xdotool("click 1");
    ASSERT_TRUE(eventually([&] { return k.bottomRow() == " Load: " + k.dir() + "/three.txt"; }))
        << k.text();
    k.xdotool("key Return");
    ASSERT_TRUE(eventually([&] { return lines(k.text()).size() > 1 && trimmed(lines(k.text())[1]) == "3"; }))
        << k.text();
}

}  // namespace
