#pragma once
// The simulated PC: the first megabyte (BIOS data area, conventional memory, video memory,
// ROM), the display adapter it is built with behind its ports, and the video and keyboard
// BIOS. It is the display hardware of the hosted build: a frontend shows its text page and
// feeds its keyboard.
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "platform/concrete_only.h"
#include "platform/bios_data.h"
#include "platform/machine.h"
#include "platform/pc/adapter_models.h"
#include "platform/pc/frontend.h"
#include "platform/pc/key_queue.h"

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

// An adapter's registers behind an index port: each register present or not (an absent
// one reads FFh and keeps nothing), and which of its bits keep what is written.
struct RegisterFile {
    std::array<std::uint8_t, 256> value{};
    std::array<std::uint8_t, 256> writable{};
    std::array<bool, 256> present{};
    void define(std::uint8_t index, std::uint8_t mask = 0xFF, std::uint8_t initial = 0) {
        present[index] = true;
        writable[index] = mask;
        value[index] = initial;
    }
    std::uint8_t read(std::uint8_t index) const { return present[index] ? value[index] : 0xFF; }
    void write(std::uint8_t index, std::uint8_t v) {
        if (!present[index]) return;
        value[index] = static_cast<std::uint8_t>((value[index] & ~writable[index]) |
                                                 (v & writable[index]));
    }
};

class Pc final : public LowMemory, public Ports, public Bios {
public:
    static constexpr Linear VIDEO_MONOCHROME = 0xB0000;
    static constexpr Linear VIDEO_COLOUR = 0xB8000;
    static constexpr Linear VIDEO_END = 0xC0000;  // the colour text page may run up to here
    static constexpr Linear CHARACTER_RAM = 0xB4000;  // a Hercules card's RAM font
    static constexpr Linear VIDEO_ROM = 0xC0000;
    static constexpr Linear SYSTEM_FONT_8X8 = 0xFFA6E;  // codes 0-127 of the system BIOS
    static constexpr int MAX_COLUMNS = 255;
    static constexpr int MAX_ROWS = 128;  // the BIOS keeps rows − 1 in a byte it reads as signed

    // A colour VGA with a VESA BIOS.
    Pc();
    Pc(const AdapterModel& model, const Chipset& chipset);

    const AdapterModel& model() const { return model_; }
    const Chipset& chipsetModel() const { return chipset_; }

    Machine machine(MemoryBlocks& blocks, DosFiles& files, DosPrograms& programs,
                    Printer& printer) {
        return Machine{*this, *this, *this, blocks, files, programs, printer};
    }

    // --- the frontend's side -------------------------------------------------------------
    void attach(Frontend* frontend) { frontend_ = frontend; }
    // A text mode of this size, as a BIOS mode set would leave it (the screen is cleared).
    // Sizes the video memory cannot hold are cut down to what it can. Returns whether the
    // size changed. Only an EGA or VGA takes any size; the other adapters keep their mode.
    bool setTextSize(int columns, int rows);
    // Whether the active adapter takes any size (setTextSize).
    bool takesAnySize() const;
    // The mode for a monitor (a terminal) of this size. At power-on a VGA takes the size
    // itself and every other adapter the largest of its own modes that fits (a CGA, MDA or
    // Hercules card has only its BIOS mode); afterwards an EGA or VGA takes the size and
    // the others keep their mode. Returns whether the mode changed.
    bool fitMonitor(int columns, int rows, bool atPowerOn);
    // The text sizes of the active adapter's own modes (BIOS modes, fonts, the Hercules
    // RAM-font modes, the chipset's 132-column modes), largest area first.
    std::vector<std::pair<int, int>> ownTextSizes() const;
    // Asked of the PC before a mode set: may the screen become this size? A frontend that
    // cannot show it says no, and the mode set is refused before anything changes.
    using SizeGate = bool (*)(void* context, int columns, int rows);
    void setSizeGate(SizeGate gate, void* context) {
        sizeGate_ = gate;
        sizeGateContext_ = context;
    }
    void pushKey(std::uint16_t keystroke);
    // A key that was struck with these shift keys held (Shift, Ctrl, Alt bits of the flag
    // byte): while the editor reads it, the flag byte says so, whatever the shift keys do
    // meanwhile. Once the queue runs dry the byte follows setShiftKeys again.
    void pushKey(std::uint16_t keystroke, std::uint8_t heldFlags);
    // A key that came as part of a paste, with the paste's number (never 0; each paste has
    // its own). Keyboard functions 10h and 11h say in CX which paste the key came from, 0
    // for a key that was typed; a BIOS without pastes leaves CX as the caller set it. No
    // one struck it with shift keys held: while the editor reads it the flag byte is the
    // live one, so that what the keys before the paste showed stays shown.
    void pushPastedKey(std::uint16_t keystroke, std::uint16_t paste, char32_t character = 0) {
        queueKey({keystroke, false, 0, paste, character});  // inline: a paste queues thousands
    }
    // Keys of a paste that each type an ASCII byte by themselves (plainKeystrokes: the
    // printable characters, CR Enter, HT Tab), queued as pushPastedKey queues each.
    void pushPastedKeys(std::string_view characters, std::uint16_t paste);
    // A key that typed a character beyond ASCII: the keystroke with the character's code
    // page 437 byte (0 when it has none) and the character itself, which the keyboard
    // extension gives the editor as it reads the key.
    void pushKey(std::uint16_t keystroke, std::uint8_t heldFlags, char32_t character);
    std::size_t keysWaiting() const { return keys_.size(); }
    // The mouse: a motion in the driver's units (8 per character cell in text modes),
    // the buttons now down (bit 0 left, 1 right, 2 middle), wheel notches (down positive).
    void moveMouse(int dx, int dy);
    void setMouseButtons(std::uint8_t mask);
    void turnWheel(int notches);
    // A PC built without a mouse: its driver answers the reset with "not installed".
    void removeMouse() { mouse_.installed = false; }
    // The mouse driver's pointer as the editor last left or the frontend last moved it.
    int mouseX() const { return mouse_.x; }
    int mouseY() const { return mouse_.y; }
    // How often the mouse driver was reset since the PC started.
    int mouseResets() const { return mouse_.resets; }
    // The frontend's view of the shift keys: Shift, Ctrl, Alt and the lock bits it knows.
    // The Insert toggle stays the BIOS's own.
    void setShiftKeys(std::uint8_t flags, std::uint8_t mask);
    std::uint8_t shiftFlags() const { return mem_[bda::SHIFT_FLAGS]; }

    int columns() const;
    int rows() const;
    Cell cell(int row, int column) const;
    CursorView cursor() const;
    // A register of the CRTC whose picture is shown.
    std::uint8_t crtc(std::uint8_t index) const { return shownCrtc().value[index]; }
    // Which card's picture the monitor shows: a 6845 card's (CGA, MDA, Hercules) rather than
    // the EGA/VGA's, and of those the monochrome one at 3B4h.
    bool showsCrtcCard() const { return crtcCardShown(); }
    bool showsMonochromeCard() const { return &shownCrtc() == &monoCrtc_; }
    // The monochrome adapter is the one shown: its attributes are underline, intense,
    // reverse and blink rather than colours.
    bool showsMonochrome() const;
    // Attribute bit 7 blinks (else it is an intense background).
    bool blinkEnabled() const;
    // The EGA/VGA's font block 0 as loaded (256 glyphs of fontHeight() bytes) and its height.
    std::span<const std::uint8_t> font() const { return font_; }
    int fontHeight() const { return fontHeight_; }
    // The attribute controller's 16 palette registers and the overscan register.
    const std::array<std::uint8_t, 17>& palette() const { return palette_; }
    // Conventional memory beyond this many paragraphs cannot be had (for tests of the
    // paths where it fails).
    void limitDosMemory(std::uint32_t paragraphs) { dosLimit_ = paragraphs; }

    // --- LowMemory -----------------------------------------------------------------------
    std::uint8_t read8(Linear address) const override;
    void write8(Linear address, std::uint8_t value) override;
    std::uint16_t read16(Linear address) const override;
    void write16(Linear address, std::uint16_t value) override;
    void writeCellCharacter(Linear address, char32_t character) override;
    void writeCells(Linear address, const std::uint16_t* cells, std::size_t n) override;
    // The character the shown cell stands for, as the extension beside video memory holds
    // it; 0 when the cell holds only its code page 437 byte.
    char32_t cellCharacter(int row, int column) const;
    // The shown page at once, for a reader of every cell: its cells row after row (the
    // character byte, then the attribute) and the characters beside them, as cell and
    // cellCharacter give them one by one. Both null where the page does not lie whole in
    // the adapter's text memory; the cells are then read one by one.
    struct ShownPage {
        const std::uint8_t* cells = nullptr;
        const char32_t* characters = nullptr;
    };
    ShownPage shownPage() const;

    // --- Ports ---------------------------------------------------------------------------
    std::uint8_t in(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;

    // --- Bios ----------------------------------------------------------------------------
    void video(Registers& r) override;
    void keyboard(Registers& r) override;
    void mouse(Registers& r) override;
    void disableInterrupts() override { interruptsOff_ = true; }
    void enableInterrupts() override { interruptsOff_ = false; }
    std::optional<std::uint16_t> allocateDosMemory(std::uint16_t paragraphs) override;
    void releaseDosMemory(std::uint16_t segment) override;
    bool displayTakes(int columns, int rows) override { return sizeAllowed(columns, rows); }
    char32_t keyCharacter() override { return lastKeyCharacter_; }
    std::size_t peekQueuedKeys(std::size_t skip, QueuedKey* out, std::size_t max) override;
    std::size_t peekPastedCharacters(std::size_t skip, std::uint16_t paste, char* out, std::size_t max) override;
    bool inputArriving() override { return frontend_ && frontend_->inputArriving(); }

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
    // The EGA/VGA's text geometry (the 6845 cards take theirs from their CRTC).
    struct TextMode {
        int columns = 80, rows = 25;
        bool monochrome = false;  // mode 7: B0000h, the monochrome CRTC port
    };

    void powerOn();
    void loadRom();
    // The BIOS mode set of modes 1, 3 and 7; false when this adapter has no such mode.
    bool setBiosMode(std::uint8_t mode);
    bool setSvgaMode(int columns, int rows, std::uint8_t modeNumber);
    void setEgaTextGeometry(int columns, int rows, bool monochrome, std::uint8_t mode);
    void program6845(RegisterFile& crtc, int columns, std::uint8_t charHeight);
    void fontCall(Registers& r);
    void paletteCall(Registers& r);
    void defaultPalette();
    bool sizeAllowed(int columns, int rows) const;
    void setCursorShape(std::uint8_t start, std::uint8_t end);
    void setCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column);
    void clearScreen();
    // Waits until the queue holds a key, showing the screen first.
    void waitForKey();
    void put16(Linear address, std::uint16_t value);

    bool crtcCardShown() const;  // a 6845 card's picture (CGA, MDA, Hercules) is shown
    RegisterFile* crtcAt(std::uint16_t port);
    RegisterFile& activeCrtc();  // the one the BIOS programs (BDA 463h)
    const RegisterFile& shownCrtc() const;
    Linear shownBase() const;
    // Where the shown page starts (its top left cell), and where the memory it is read
    // from ends.
    Linear shownPageStart() const;
    Linear shownMemoryEnd() const;
    // Something new to show, and the frontend expects no more of a paste first.
    bool showsNow() const { return changed_ && frontend_ && !frontend_->inputArriving(); }
    std::uint8_t* banked(Linear address);
    const std::uint8_t* banked(Linear address) const;

    AdapterModel model_;
    Chipset chipset_;
    std::vector<std::uint8_t> mem_;
    std::vector<char32_t> cellCharacters_;  // one per cell from VIDEO_MONOCHROME to VIDEO_END
    std::vector<std::uint8_t> bankRam_;  // video memory behind the Paradise bank register
    RegisterFile colourCrtc_, monoCrtc_, sequencer_, graphics_, oakRegisters_;
    std::uint8_t colourCrtcIndex_ = 0, monoCrtcIndex_ = 0, sequencerIndex_ = 0,
                 graphicsIndex_ = 0, oakIndex_ = 0;
    std::uint8_t segmentSelect_ = 0;  // 3CDh of the Tseng chipsets
    std::uint8_t herculesConfig_ = 0;  // 3BFh
    bool tsengKey_ = false;
    std::uint8_t modeControl_ = 0x29;  // 3B8h
    TextMode text_;
    std::vector<std::uint8_t> font_;
    int fontHeight_ = 16;
    std::array<std::uint8_t, 17> palette_{};
    std::map<std::uint16_t, std::uint16_t> dosBlocks_;  // segment → paragraphs
    std::uint32_t dosLimit_ = 0x9000;
    SizeGate sizeGate_ = nullptr;
    void* sizeGateContext_ = nullptr;
    unsigned statusReads_ = 0;
    unsigned monoStatusReads_ = 0;
    bool interruptsOff_ = false;
    using Queued = KeyQueue::Key;
    char32_t lastKeyCharacter_ = 0;  // of the key the keyboard BIOS last gave
    static constexpr std::uint8_t HELD_KEYS = shift::RIGHT_SHIFT | shift::LEFT_SHIFT | shift::CTRL | shift::ALT;
    void queueKey(const Queued& q) {
        // The BIOS flips the Insert toggle itself when Ins arrives, as the key is struck.
        if (q.word == 0x5200 || q.word == 0x52E0) mem_[bda::SHIFT_FLAGS] ^= shift::INSERT;
        keys_.push_back(q);
    }
    // The key at the head of the queue, taken as function 10h takes it.
    Queued takeHeadKey();
    void takeLiveShiftKeys();
    // Before a wait for input: the frontend learns whether the mouse is being read.
    void tellMouseWanted();
    void clampMouse();

    struct Mouse {
        bool installed = true;
        int x = 0, y = 0;           // driver units
        std::uint8_t buttons = 0;   // down now
        std::uint8_t unseen = 0;    // pressed since the last read, perhaps released since
        int wheel = 0;              // notches since the last read, down positive
        bool changed = false;       // moved or buttons changed since the last read
        bool readSincePoll = false; // the editor read it since its last keyboard poll
        bool wanted = false;        // as last told to the frontend
        int resets = 0;             // service 0 calls
    };
    Mouse mouse_;

    KeyQueue keys_;
    std::uint8_t liveShift_ = 0;  // Shift, Ctrl and Alt as the frontend last set them
    bool keyFlagsShown_ = false;  // the flag byte shows a read key's shift keys
    Frontend* frontend_ = nullptr;
    bool changed_ = true;  // something the frontend shows changed since the last present
    std::uint64_t frames_ = 0;
    std::uint64_t bells_ = 0;
};

}  // namespace platform::pc
