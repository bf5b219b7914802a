#include "platform/pc/pc.h"

#include "platform/bios_data.h"
#include "platform/pc/keystrokes.h"

#include <algorithm>
#include <cstring>

namespace platform::pc {
namespace {

constexpr std::size_t MEGABYTE = 0x100000;

constexpr std::uint16_t CRTC_INDEX = 0x3D4, CRTC_DATA = 0x3D5;
constexpr std::uint16_t MONO_CRTC_INDEX = 0x3B4, MONO_CRTC_DATA = 0x3B5;
constexpr std::uint16_t STATUS_COLOUR = 0x3DA;

constexpr std::uint8_t CRTC_CURSOR_START = 0x0A, CRTC_CURSOR_END = 0x0B;
constexpr std::uint8_t CRTC_CURSOR_HIGH = 0x0E, CRTC_CURSOR_LOW = 0x0F;

bool inVideo(Linear address) { return address >= 0xA0000 && address < 0xC0000; }

}  // namespace

Pc::Pc() : mem_(MEGABYTE, 0) {
    // The video BIOS ROM: a signature, so that whoever looks finds one.
    mem_[0xC0000] = 0x55;
    mem_[0xC0001] = 0xAA;
    put16(bda::EQUIPMENT, 0x0022);  // 80×25 colour initial video, coprocessor
    mem_[bda::SHIFT_FLAGS] = 0;
    mem_[bda::SHIFT_FLAGS_2] = 0;
    put16(bda::CRTC_PORT, CRTC_INDEX);
    mem_[bda::EGA_INFO] = 0x60;     // EGA/VGA active, 256 KB
    mem_[bda::EGA_SWITCHES] = 0xF9;
    mem_[bda::VGA_FLAGS] = 0x11;
    put16(bda::CHAR_HEIGHT, 16);
    setMode3();
}

// ---------------------------------------------------------------------------------------
// Memory

std::uint8_t Pc::read8(Linear address) const {
    return address < MEGABYTE ? mem_[address] : 0xFF;
}

void Pc::write8(Linear address, std::uint8_t value) {
    if (address >= MEGABYTE || address >= 0xC0000) return;  // ROM and beyond
    if (inVideo(address)) changed_ = true;
    mem_[address] = value;
}

std::uint16_t Pc::read16(Linear address) const {
    return static_cast<std::uint16_t>(read8(address) | (read8(address + 1) << 8));
}

void Pc::write16(Linear address, std::uint16_t value) {
    write8(address, static_cast<std::uint8_t>(value & 0xFF));
    write8(address + 1, static_cast<std::uint8_t>(value >> 8));
}

void Pc::put16(Linear address, std::uint16_t value) {
    mem_[address] = static_cast<std::uint8_t>(value & 0xFF);
    mem_[address + 1] = static_cast<std::uint8_t>(value >> 8);
}

// ---------------------------------------------------------------------------------------
// Ports

std::uint8_t Pc::in(std::uint16_t port) {
    switch (port) {
    case CRTC_INDEX:
    case MONO_CRTC_INDEX:
        return crtcIndex_;
    case CRTC_DATA:
    case MONO_CRTC_DATA:
        return crtc_[crtcIndex_];
    case STATUS_COLOUR: {
        // Display enable (bit 0) and vertical retrace (bit 3) come and go as the beam
        // runs: every read sees the next phase, so a wait for either edge ends.
        ++statusReads_;
        std::uint8_t v = (statusReads_ & 1) ? 0x01 : 0x00;
        if (statusReads_ & 2) v |= 0x08;
        return v;
    }
    default:
        return 0xFF;  // nothing answers
    }
}

void Pc::out(std::uint16_t port, std::uint8_t value) {
    switch (port) {
    case CRTC_INDEX:
    case MONO_CRTC_INDEX:
        crtcIndex_ = value;
        break;
    case CRTC_DATA:
    case MONO_CRTC_DATA:
        crtc_[crtcIndex_] = value;
        changed_ = true;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Text mode

int Pc::columns() const { return read16(bda::COLUMNS); }

int Pc::rows() const { return mem_[bda::ROWS_MINUS_1] + 1; }

Cell Pc::cell(int row, int column) const {
    const Linear a = VIDEO_COLOUR + read16(bda::PAGE_START) +
                     static_cast<Linear>((row * columns() + column) * 2);
    if (a + 1 >= VIDEO_END) return {0, 0};
    return {mem_[a], mem_[a + 1]};
}

CursorView Pc::cursor() const {
    CursorView c;
    const std::uint16_t pos = static_cast<std::uint16_t>((crtc_[CRTC_CURSOR_HIGH] << 8) |
                                                         crtc_[CRTC_CURSOR_LOW]);
    const int cols = std::max(1, columns());
    c.row = pos / cols;
    c.column = pos % cols;
    c.startLine = crtc_[CRTC_CURSOR_START] & 0x1F;
    c.endLine = crtc_[CRTC_CURSOR_END] & 0x1F;
    c.hidden = (crtc_[CRTC_CURSOR_START] & 0x20) != 0 || c.startLine > c.endLine;
    return c;
}

void Pc::clearScreen() {
    for (Linear a = VIDEO_COLOUR; a < VIDEO_END; a += 2) {
        mem_[a] = ' ';
        mem_[a + 1] = 0x07;
    }
    changed_ = true;
}

void Pc::setMode3() {
    mem_[bda::VIDEO_MODE] = 3;
    put16(bda::COLUMNS, 80);
    mem_[bda::ROWS_MINUS_1] = 24;
    put16(bda::PAGE_SIZE, 4096);
    put16(bda::PAGE_START, 0);
    mem_[bda::ACTIVE_PAGE] = 0;
    mem_[bda::MODE_SELECT] = 0x29;
    mem_[bda::PALETTE] = 0x30;
    for (std::uint8_t page = 0; page < 8; ++page) setCursorPosition(page, 0, 0);
    setCursorShape(6, 7);
    clearScreen();
}

bool Pc::setTextSize(int columns, int rows) {
    const int cells = static_cast<int>((VIDEO_END - VIDEO_COLOUR) / 2);
    columns = std::clamp(columns, 1, MAX_COLUMNS);
    rows = std::clamp(rows, 1, std::min(MAX_ROWS, cells / columns));
    if (columns == this->columns() && rows == this->rows()) return false;
    put16(bda::COLUMNS, static_cast<std::uint16_t>(columns));
    mem_[bda::ROWS_MINUS_1] = static_cast<std::uint8_t>(rows - 1);
    put16(bda::PAGE_SIZE, static_cast<std::uint16_t>(std::min(0xFFFF, columns * rows * 2)));
    for (std::uint8_t page = 0; page < 8; ++page) setCursorPosition(page, 0, 0);
    clearScreen();
    return true;
}

void Pc::setCursorShape(std::uint8_t start, std::uint8_t end) {
    put16(bda::CURSOR_TYPE, Registers::join(start, end));
    crtc_[CRTC_CURSOR_START] = start;
    crtc_[CRTC_CURSOR_END] = end;
    changed_ = true;
}

void Pc::setCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
    if (page > 7) return;
    put16(bda::CURSOR_POS + 2u * page, Registers::join(row, column));
    if (page == mem_[bda::ACTIVE_PAGE]) {
        const unsigned pos = static_cast<unsigned>(row * columns() + column) +
                             read16(bda::PAGE_START) / 2u;
        crtc_[CRTC_CURSOR_HIGH] = static_cast<std::uint8_t>(pos >> 8);
        crtc_[CRTC_CURSOR_LOW] = static_cast<std::uint8_t>(pos & 0xFF);
        changed_ = true;
    }
}

// ---------------------------------------------------------------------------------------
// Video BIOS (int 10h)

void Pc::video(Registers& r) {
    switch (r.ah()) {
    case 0x00:
        if ((r.al() & 0x7F) == 3) setMode3();
        break;
    case 0x01:
        setCursorShape(r.ch(), r.cl());
        break;
    case 0x02:
        setCursorPosition(r.bh(), r.dh(), r.dl());
        break;
    case 0x03: {
        const std::uint16_t pos = read16(bda::CURSOR_POS + 2u * (r.bh() & 7));
        r.dx = pos;
        r.cx = read16(bda::CURSOR_TYPE);
        break;
    }
    case 0x0E:  // teletype output: only the bell is ever written this way
        if (r.al() == 0x07) {
            ++bells_;
            changed_ = true;
        }
        break;
    case 0x0F:
        r.setAl(mem_[bda::VIDEO_MODE]);
        r.setAh(static_cast<std::uint8_t>(std::min(255, columns())));
        r.setBh(mem_[bda::ACTIVE_PAGE]);
        break;
    case 0x12:
        if (r.bl() == 0x10) {  // EGA information
            r.setBh(0);        // colour mode
            r.setBl(3);        // 256 KB
            r.setCh(0);
            r.setCl(0x09);     // switches: enhanced colour display
        }
        break;
    case 0x1A:
        if (r.al() == 0x00) {  // display combination
            r.setAl(0x1A);
            r.setBl(0x08);     // VGA with an analogue colour display
            r.setBh(0x00);
        }
        break;
    default:
        break;  // not answered: the registers come back as they went in
    }
}

// ---------------------------------------------------------------------------------------
// Keyboard BIOS (int 16h)

namespace {
constexpr std::uint8_t HELD_KEYS = shift::RIGHT_SHIFT | shift::LEFT_SHIFT | shift::CTRL | shift::ALT;
}

void Pc::pushKey(std::uint16_t keystroke) {
    // The BIOS flips the Insert toggle itself when Ins arrives, as the key is struck.
    if (keystroke == 0x5200 || keystroke == 0x52E0) mem_[bda::SHIFT_FLAGS] ^= shift::INSERT;
    keys_.push_back({keystroke, false, 0});
}

void Pc::pushKey(std::uint16_t keystroke, std::uint8_t heldFlags) {
    pushKey(keystroke);
    keys_.back().withFlags = true;
    keys_.back().heldFlags = heldFlags & HELD_KEYS;
}

void Pc::pushPastedKey(std::uint16_t keystroke, std::uint8_t heldFlags, std::uint16_t paste) {
    pushKey(keystroke, heldFlags);
    keys_.back().paste = paste;
}

void Pc::setShiftKeys(std::uint8_t flags, std::uint8_t mask) {
    mask &= static_cast<std::uint8_t>(~shift::INSERT);
    const std::uint8_t held = mask & HELD_KEYS;
    liveShift_ = static_cast<std::uint8_t>((liveShift_ & ~held) | (flags & held));
    std::uint8_t byteMask = mask;
    if (keyFlagsShown_) byteMask &= static_cast<std::uint8_t>(~HELD_KEYS);  // later
    mem_[bda::SHIFT_FLAGS] =
        static_cast<std::uint8_t>((mem_[bda::SHIFT_FLAGS] & ~byteMask) | (flags & byteMask));
}

void Pc::takeLiveShiftKeys() {
    if (!keyFlagsShown_) return;
    keyFlagsShown_ = false;
    mem_[bda::SHIFT_FLAGS] =
        static_cast<std::uint8_t>((mem_[bda::SHIFT_FLAGS] & ~HELD_KEYS) | liveShift_);
}

void Pc::presentIfChanged() {
    if (!changed_ || !frontend_) return;
    changed_ = false;
    ++frames_;
    frontend_->present(*this);
}

void Pc::waitForKey() {
    while (keys_.empty()) {
        presentIfChanged();
        if (!frontend_ || !frontend_->waitForInput(*this)) throw PowerOff{};
    }
}

void Pc::keyboard(Registers& r) {
    switch (r.ah()) {
    case 0x00:
    case 0x10: {
        waitForKey();
        const Queued q = keys_.front();
        keys_.pop_front();
        if (q.withFlags) {
            mem_[bda::SHIFT_FLAGS] =
                static_cast<std::uint8_t>((mem_[bda::SHIFT_FLAGS] & ~HELD_KEYS) | q.heldFlags);
            keyFlagsShown_ = true;
        } else {
            takeLiveShiftKeys();
        }
        std::uint16_t k = q.word;
        // The old function reports the grey keys as their keypad twins.
        if (r.ah() == 0x00 && (k & 0xFF) == 0xE0 && (k >> 8) != 0) k &= 0xFF00;
        r.ax = k;
        r.cx = q.paste;
        break;
    }
    case 0x01:
    case 0x11:
        // Nothing waiting: this is the moment the screen is shown; with nothing new to
        // show, wait for the frontend instead of spinning.
        if (keys_.empty()) {
            takeLiveShiftKeys();
            if (changed_ && frontend_) {
                presentIfChanged();
            } else if (!frontend_ || !frontend_->waitForInput(*this)) {
                throw PowerOff{};
            }
        }
        r.zeroFlag = keys_.empty();
        if (!keys_.empty()) {
            r.ax = keys_.front().word;
            r.cx = keys_.front().paste;
        }
        break;
    case 0x02:
    case 0x12:
        r.setAl(mem_[bda::SHIFT_FLAGS]);
        if (r.ah() == 0x12) r.setAh(mem_[bda::SHIFT_FLAGS_2]);
        break;
    case 0x05:
        keys_.push_back({r.cx, false, 0});
        r.setAl(0);
        break;
    default:
        break;
    }
}

}  // namespace platform::pc
