// The pick list: its box, its keys, and the screen put back under it.
#include "prompt/pop_up_list.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "core/keyboard.h"
#include "prompt/mouse.h"
#include "screen/setup_screen.h"
#include "screen/status_line.h"
#include "screen/video.h"
#include "screen/window_draw.h"

namespace prompt {
namespace {

// Code page 437's double-line frame.
constexpr std::uint8_t FRAME_TOP_LEFT = 0xC9, FRAME_HORIZONTAL = 0xCD, FRAME_TOP_RIGHT = 0xBB;
constexpr std::uint8_t FRAME_VERTICAL = 0xBA, FRAME_BOTTOM_LEFT = 0xC8, FRAME_BOTTOM_RIGHT = 0xBC;

constexpr std::uint8_t CTRL_C = 0x03;

// Where the box stands, frame included, and how many items it shows.
struct Box {
    int top, left, bottom, right;
    int shownWidth;       // columns of each item shown: the slot width, or less on a narrow screen
    std::size_t visible;  // V: rows of items, 1 … N
};

Box boxFor(const screen::ScreenGeometry& g, std::size_t count, std::size_t width, int anchorRow,
           int anchorColumn) {
    Box b{};
    // An item wider than the screen allows would push the frame off its left edge.
    b.shownWidth = static_cast<int>(std::min<std::size_t>(width, std::max(1, g.columns - 4)));
    // An anchor so low that no item row would be left keeps one.
    b.top = std::min(std::max(anchorRow - 1, 0), std::max(g.rows - 3, 0));
    b.left = std::max(anchorColumn - 1, 0);
    b.right = b.left + b.shownWidth + 3;
    if (b.right > g.columns - 1) {
        const int excess = b.right - (g.columns - 1);
        b.left -= excess;
        b.right -= excess;
    }
    const long long wanted = static_cast<long long>(b.top) + static_cast<long long>(count) + 1;
    b.bottom = static_cast<int>(std::min<long long>(wanted, g.rows - 1));
    b.visible = static_cast<std::size_t>(b.bottom - b.top - 1);
    return b;
}

class PopupList {
public:
    PopupList(const PopupItems& items, int anchorRow, int anchorColumn, std::size_t initial)
        : items_(items), anchorRow_(anchorRow), anchorColumn_(anchorColumn) {
        open();
        selected_ = std::min(initial, items_.count - 1);
        if (selected_ >= box_.visible) top_ = selected_ - box_.visible + 1;
    }

    ~PopupList() { restoreCells(); }

    // The box for the screen as it is now, over the cells it covers.
    void open() {
        writer_.emplace(screen::queryScreen());
        box_ = boxFor(writer_->geometry(), items_.count, items_.width, anchorRow_, anchorColumn_);
        saved_.clear();
        saveCells();
        drawFrame();
    }
    PopupList(const PopupList&) = delete;
    PopupList& operator=(const PopupList&) = delete;

    PopupResult run() {
        for (;;) {
            drawItems();
            const Input in = nextInput();
            if (in.click) return {CloseKind::Click, in.click, selected_};
            const core::KeyCode key = in.key;
            if (!key.extended && key.code == CTRL_C) return {CloseKind::CtrlC, 0, selected_};
            if (!key.extended && key.code == core::character::ENTER)
                return {CloseKind::Enter, 0, selected_};
            if (!key.extended && key.code == core::character::ESC)
                return {CloseKind::Esc, 0, selected_};
            act(key);
        }
    }

private:
    // A key, or the buttons of a click.
    struct Input {
        core::KeyCode key;
        std::uint8_t click;
    };

    Input nextInput() {
        for (;;) {
            // The keyboard's poll waits for input when nothing is waiting and nothing new
            // is to be shown: the list never spins.
            if (core::keyAvailable()) return {core::getKey(), 0};
            if (screen::followScreenSize()) {
                followNewSize();
                return {NOTHING, 0};
            }
            if (wheel_ != 0) return {wheelKey(), 0};
            if (!mousePresent()) continue;
            const MouseReading m = readMouse();
            wheel_ += m.wheel;
            if (m.buttons) {
                // The list closes once every button is up, with the buttons first seen.
                while (readMouse().buttons) {
                }
                setMousePosition(MOUSE_REFERENCE, MOUSE_REFERENCE);
                return {{0, false}, m.buttons};
            }
            if (const std::optional<std::uint8_t> scan = motionKey(m)) {
                setMousePosition(MOUSE_REFERENCE, MOUSE_REFERENCE);
                return {{*scan, true}, 0};
            }
            if (wheel_ != 0) return {wheelKey(), 0};
        }
    }

    // The terminal changed size while the list was open: the mode change cleared the
    // screen. What lay under the box is drawn again for the new size, the box over it,
    // with the selected item still in view.
    void followNewSize() {
        screen::redrawWindow();
        screen::refreshStatus();
        open();
        const std::size_t v = box_.visible;
        top_ = std::min(top_, items_.count - v);
        if (selected_ >= top_ + v) top_ = selected_ - v + 1;
        if (selected_ < top_) top_ = selected_;
    }

    // A movement of about a cell from the reference gives one cursor key, horizontal
    // first; the zone from 40 to 55 around it gives nothing.
    static std::optional<std::uint8_t> motionKey(const MouseReading& m) {
        if (m.x >= 56) return core::scan::RIGHT;
        if (m.x < 40) return core::scan::LEFT;
        if (m.y >= 56) return SCAN_DOWN;
        if (m.y < 40) return SCAN_UP;
        return std::nullopt;
    }

    // One notch, one item.
    core::KeyCode wheelKey() {
        if (wheel_ > 0) {
            --wheel_;
            return {SCAN_DOWN, true};
        }
        ++wheel_;
        return {SCAN_UP, true};
    }

    void act(core::KeyCode key) {
        const std::size_t n = items_.count, v = box_.visible;
        if (!key.extended) {
            letterJump(key.code);
            return;
        }
        switch (key.code) {
        case SCAN_DOWN:
            if (selected_ + 1 >= n) {
                selected_ = 0;
                top_ = 0;
            } else if (++selected_ >= top_ + v) {
                ++top_;
            }
            break;
        case SCAN_UP:
            if (selected_ == 0) {
                toEnd();
            } else if (--selected_ < top_) {
                --top_;
            }
            break;
        case core::scan::HOME:
            selected_ = 0;
            top_ = 0;
            break;
        case core::scan::END:
            toEnd();
            break;
        case SCAN_PGDN:
            if (selected_ + (v - 1) >= n) {
                toEnd();
            } else {
                selected_ += v - 1;
                if (selected_ >= top_ + v) top_ = selected_ - v + 1;
            }
            break;
        case SCAN_PGUP:
            if (selected_ < v - 1) {
                selected_ = 0;
                top_ = 0;
            } else {
                selected_ -= v - 1;
                if (selected_ < top_) top_ = selected_;
            }
            break;
        default:
            break;
        }
    }

    void toEnd() {
        selected_ = items_.count - 1;
        top_ = items_.count - box_.visible;
    }

    void letterJump(std::uint8_t typed) {
        const std::optional<char> letter = upperLetter(typed);
        if (!letter) return;
        const std::size_t n = items_.count;
        for (std::size_t step = 1; step < n; ++step) {
            const std::size_t i = (selected_ + step) % n;
            if (hotLetterOf(i).second == *letter) {
                selected_ = i;
                top_ = selected_ < box_.visible ? 0 : selected_ - box_.visible + 1;
                return;
            }
        }
    }

    static std::optional<char> upperLetter(std::uint8_t c) {
        if (c >= 'A' && c <= 'Z') return static_cast<char>(c);
        if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
        return std::nullopt;
    }

    std::string_view itemText(std::size_t i) const {
        const char* slot = items_.slots + i * items_.width;
        const void* nul = std::memchr(slot, 0, items_.width);
        return {slot, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - slot)
                          : items_.width};
    }

    // The hot letter's place in the item and the letter in upper case; no letter: 0.
    std::pair<std::size_t, char> hotLetterOf(std::size_t i) const {
        const std::string_view text = itemText(i);
        for (std::size_t k = 0; k < text.size(); ++k) {
            const auto c = static_cast<std::uint8_t>(text[k]);
            if (c >= 'A' && c <= 'Z') return {k, static_cast<char>(c)};
            if (items_.hotLetters == HotLetters::EitherCase && c >= 'a' && c <= 'z')
                return {k, static_cast<char>(c - 'a' + 'A')};
        }
        return {0, 0};
    }

    void saveCells() {
        saved_.reserve(static_cast<std::size_t>((box_.bottom - box_.top + 1) *
                                                (box_.right - box_.left + 1)));
        for (int r = box_.top; r <= box_.bottom; ++r)
            for (int c = box_.left; c <= box_.right; ++c) saved_.push_back(writer_->get(r, c));
    }

    void restoreCells() {
        std::size_t k = 0;
        for (int r = box_.top; r <= box_.bottom; ++r)
            for (int c = box_.left; c <= box_.right; ++c, ++k)
                writer_->put(r, c, static_cast<std::uint8_t>(saved_[k] & 0xFF),
                            static_cast<std::uint8_t>(saved_[k] >> 8));
    }

    void drawFrame() {
        for (int r = box_.top; r <= box_.bottom; ++r)
            for (int c = box_.left; c <= box_.right; ++c) writer_->put(r, c, ' ', POPUP_ITEM_ATTR);
        for (int c = box_.left + 1; c < box_.right; ++c) {
            writer_->put(box_.top, c, FRAME_HORIZONTAL, POPUP_FRAME_ATTR);
            writer_->put(box_.bottom, c, FRAME_HORIZONTAL, POPUP_FRAME_ATTR);
        }
        for (int r = box_.top + 1; r < box_.bottom; ++r) {
            writer_->put(r, box_.left, FRAME_VERTICAL, POPUP_FRAME_ATTR);
            writer_->put(r, box_.right, FRAME_VERTICAL, POPUP_FRAME_ATTR);
        }
        writer_->put(box_.top, box_.left, FRAME_TOP_LEFT, POPUP_FRAME_ATTR);
        writer_->put(box_.top, box_.right, FRAME_TOP_RIGHT, POPUP_FRAME_ATTR);
        writer_->put(box_.bottom, box_.left, FRAME_BOTTOM_LEFT, POPUP_FRAME_ATTR);
        writer_->put(box_.bottom, box_.right, FRAME_BOTTOM_RIGHT, POPUP_FRAME_ATTR);
    }

    void drawItems() {
        const int column = box_.left + 2;
        for (std::size_t k = 0; k < box_.visible; ++k) {
            const std::size_t i = top_ + k;
            const int row = box_.top + 1 + static_cast<int>(k);
            const bool chosen = i == selected_;
            const std::uint8_t attr = chosen ? POPUP_SELECTED_ATTR : POPUP_ITEM_ATTR;
            const std::string_view text = itemText(i);
            for (int x = 0; x < box_.shownWidth; ++x) {
                const auto ux = static_cast<std::size_t>(x);
                const auto ch = ux < text.size() ? static_cast<std::uint8_t>(text[ux]) : ' ';
                writer_->put(row, column + x, ch, attr);
            }
            const auto [place, letter] = hotLetterOf(i);
            if (!chosen && letter && place < static_cast<std::size_t>(box_.shownWidth))
                writer_->put(row, column + static_cast<int>(place),
                            static_cast<std::uint8_t>(text[place]), POPUP_HOT_ATTR);
        }
    }

    static constexpr std::uint8_t SCAN_UP = 0x48, SCAN_PGUP = 0x49, SCAN_DOWN = 0x50,
                                  SCAN_PGDN = 0x51;

    static constexpr core::KeyCode NOTHING = {0, true};  // no key means anything to a list

    const PopupItems& items_;
    const int anchorRow_, anchorColumn_;
    std::optional<screen::CellWriter> writer_;  // for the screen's geometry as the box was drawn
    Box box_{};
    std::vector<std::uint16_t> saved_;  // the cells under the box, row by row
    std::size_t selected_ = 0;
    std::size_t top_ = 0;  // the item on the first visible row
    int wheel_ = 0;        // wheel notches read and not yet acted on, down positive
};

}  // namespace

PopupResult chooseFromList(const PopupItems& items, int anchorRow, int anchorColumn,
                           std::size_t initial) {
    PopupList list(items, anchorRow, anchorColumn, initial);
    return list.run();
}

PopupResult chooseFromStrings(const char* strings, int anchorRow, int anchorColumn,
                              std::size_t initial) {
    std::size_t count = 0, width = 0;
    for (const char* s = strings; *s; s += std::strlen(s) + 1) {
        ++count;
        width = std::max(width, std::strlen(s));
    }
    if (count == 0) return {CloseKind::Esc, 0, 0};  // nothing to choose from
    std::vector<char> slots(count * width, '\0');
    std::size_t i = 0;
    for (const char* s = strings; *s; s += std::strlen(s) + 1, ++i)
        std::memcpy(slots.data() + i * width, s, std::strlen(s));
    return chooseFromList({slots.data(), count, width, HotLetters::UpperCase}, anchorRow,
                          anchorColumn, initial);
}

}  // namespace prompt
