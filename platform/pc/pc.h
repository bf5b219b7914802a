#pragma once
// The simulated PC: the first megabyte (BIOS data area, video memory, ROM), a colour VGA
// behind its ports, and the video and keyboard BIOS. It is the display hardware of the
// hosted build: a frontend shows its text page and feeds its keyboard.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/concrete_only.h"
#include "platform/bios_data.h"
#include "platform/machine.h"
#include "platform/pc/frontend.h"

namespace platform::pc {

struct Cell {
    std::uint8_t character;
    std::uint8_t attribute;
};

// The cursor as the CRTC and the BIOS show it.
struct CursorView {
    int row = 0, column = 0;
    int startLine = 0, endLine = 0;
    bool hidden = false;
    // The taller of the two shapes the editor uses: insert mode.
    bool tall() const { return (endLine - startLine + 1) * 2 > endLine + 1; }
};

class Pc final : public LowMemory, public Ports, public Bios {
public:
    static constexpr Linear VIDEO_COLOUR = 0xB8000;
    static constexpr Linear VIDEO_END = 0xC0000;  // the colour text page may run up to here
    static constexpr int MAX_COLUMNS = 255;
    static constexpr int MAX_ROWS = 128;  // the BIOS keeps rows − 1 in a byte it reads as signed

    Pc();

    Machine machine(MemoryBlocks& blocks, DosFiles& files) {
        return Machine{*this, *this, *this, blocks, files};
    }

    // --- the frontend's side -------------------------------------------------------------
    void attach(Frontend* frontend) { frontend_ = frontend; }
    // A text mode of this size, as a BIOS mode set would leave it (the screen is cleared).
    // Sizes the video memory cannot hold are cut down to what it can. Returns whether the
    // size changed.
    bool setTextSize(int columns, int rows);
    void pushKey(std::uint16_t keystroke);
    // A key that was struck with these shift keys held (Shift, Ctrl, Alt bits of the flag
    // byte): while the editor reads it, the flag byte says so, whatever the shift keys do
    // meanwhile. Once the queue runs dry the byte follows setShiftKeys again.
    void pushKey(std::uint16_t keystroke, std::uint8_t heldFlags);
    // A key that came as part of a paste, with the paste's number (never 0; each paste has
    // its own). Keyboard functions 10h and 11h say in CX which paste the key came from, 0
    // for a key that was typed; a BIOS without pastes leaves CX as the caller set it.
    void pushPastedKey(std::uint16_t keystroke, std::uint8_t heldFlags, std::uint16_t paste);
    std::size_t keysWaiting() const { return keys_.size(); }
    // The frontend's view of the shift keys: Shift, Ctrl, Alt and the lock bits it knows.
    // The Insert toggle stays the BIOS's own.
    void setShiftKeys(std::uint8_t flags, std::uint8_t mask);
    std::uint8_t shiftFlags() const { return mem_[bda::SHIFT_FLAGS]; }

    int columns() const;
    int rows() const;
    Cell cell(int row, int column) const;
    CursorView cursor() const;
    std::uint8_t crtc(std::uint8_t index) const { return crtc_[index]; }

    // --- LowMemory -----------------------------------------------------------------------
    std::uint8_t read8(Linear address) const override;
    void write8(Linear address, std::uint8_t value) override;
    std::uint16_t read16(Linear address) const override;
    void write16(Linear address, std::uint16_t value) override;

    // --- Ports ---------------------------------------------------------------------------
    std::uint8_t in(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;

    // --- Bios ----------------------------------------------------------------------------
    void video(Registers& r) override;
    void keyboard(Registers& r) override;
    void disableInterrupts() override { interruptsOff_ = true; }
    void enableInterrupts() override { interruptsOff_ = false; }

    // Reads of the colour status port, for tests of the retrace wait.
    unsigned statusReads() const { return statusReads_; }
    // Count of frames shown, for tests and benchmarks.
    std::uint64_t framesPresented() const { return frames_; }
    // Count of bells (teletype output of character 07h) since power-on; a frontend
    // sounds each new one.
    std::uint64_t bellsRung() const { return bells_; }
    // Show the screen now if it changed (the frontend's own needs: a resize, a paste end).
    void presentIfChanged();

private:
    void setMode3();
    void setCursorShape(std::uint8_t start, std::uint8_t end);
    void setCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column);
    void clearScreen();
    // Waits until the queue holds a key, showing the screen first.
    void waitForKey();
    void put16(Linear address, std::uint16_t value);

    std::vector<std::uint8_t> mem_;
    std::uint8_t crtc_[256] = {};
    std::uint8_t crtcIndex_ = 0;
    unsigned statusReads_ = 0;
    bool interruptsOff_ = false;
    struct Queued {
        std::uint16_t word;
        bool withFlags;
        std::uint8_t heldFlags;
        std::uint16_t paste = 0;
    };
    void takeLiveShiftKeys();

    std::deque<Queued> keys_;
    std::uint8_t liveShift_ = 0;  // Shift, Ctrl and Alt as the frontend last set them
    bool keyFlagsShown_ = false;  // the flag byte shows a read key's shift keys
    Frontend* frontend_ = nullptr;
    bool changed_ = true;  // something the frontend shows changed since the last present
    std::uint64_t frames_ = 0;
    std::uint64_t bells_ = 0;
};

}  // namespace platform::pc
