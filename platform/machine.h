#pragma once
// The narrow interfaces through which the editor reaches the PC it runs on. The editor
// folders include this and nothing below platform/; main.cpp and the tests decide what
// stands behind each interface.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/dos_files.h"
#include "platform/dos_programs.h"
#include "platform/printer.h"
#include "platform/registers.h"

namespace platform {

// A real-mode linear address: the BIOS data area at 400h, video memory from A0000h, the
// ROMs from C0000h.
using Linear = std::uint32_t;

// The first megabyte as the real-mode selector sees it.
class LowMemory {
public:
    virtual ~LowMemory() = default;
    virtual std::uint8_t read8(Linear address) const = 0;
    virtual void write8(Linear address, std::uint8_t value) = 0;
    virtual std::uint16_t read16(Linear address) const = 0;
    // One 16-bit store, as a cell (character low, attribute high) goes into video memory.
    virtual void write16(Linear address, std::uint16_t value) = 0;
    // A host extension beside the text page: the Unicode character the cell at this
    // address (its character byte) stands for, where the code page 437 byte just written
    // there is only its nearest form. A store of the cell's character byte forgets it;
    // a frontend that can show the character itself does, and every other reader goes
    // by the byte. A PC without the extension ignores it.
    virtual void writeCellCharacter(Linear /*address*/, char32_t /*character*/) {}
    // n cells from this address on, each stored as write16 stores it: a row of text drawn
    // at once.
    virtual void writeCells(Linear address, const std::uint16_t* cells, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) write16(address + static_cast<Linear>(2 * i), cells[i]);
    }
};

// The I/O port space of the display adapters.
class Ports {
public:
    virtual ~Ports() = default;
    virtual std::uint8_t in(std::uint16_t port) = 0;
    virtual void out(std::uint16_t port, std::uint8_t value) = 0;
};

// The BIOS services the editor calls, each with a register block (int 10h, int 16h), and
// the mouse driver's (int 33h).
class Bios {
public:
    virtual ~Bios() = default;
    virtual void video(Registers& r) = 0;
    virtual void keyboard(Registers& r) = 0;
    // No driver installed: the registers come back as they went in, and a reset (AX 0)
    // answers 0, "not installed".
    virtual void mouse(Registers&) {}
    // Interrupts off and on around a retrace-synchronised store; nothing else uses them.
    virtual void disableInterrupts() {}
    virtual void enableInterrupts() {}
    // Conventional memory below 640 KB, for the buffers the real-mode video calls read and
    // write: a segment of that many paragraphs, or nothing when none is free.
    virtual std::optional<std::uint16_t> allocateDosMemory(std::uint16_t paragraphs) = 0;
    virtual void releaseDosMemory(std::uint16_t segment) = 0;
    // Whether the display attached can show a text grid of this size. The BIOS's own mode
    // sets ask it themselves; a mode programmed through the card's ports asks it first,
    // so that a size the display cannot take fails before anything is written.
    virtual bool displayTakes(int /*columns*/, int /*rows*/) { return true; }
    // A host extension of the keyboard BIOS: the Unicode character the key last read by
    // function 00h or 10h typed, where its word holds only its code page 437 byte (or 0,
    // for a character the code page lacks); 0 for every other key.
    virtual char32_t keyCharacter() { return 0; }
    // A host extension of the keyboard BIOS for a reader that looks ahead: up to `max` of
    // the keys queued now, from the `skip`th on, copied to `out` as function 10h would give
    // them (CX the paste each came in, 0 for a typed key). None is taken; it neither shows
    // the screen nor waits. The number copied.
    struct QueuedKey {
        std::uint16_t word;
        std::uint16_t paste;
        char32_t character;  // what keyCharacter gives once the key is read
    };
    virtual std::size_t peekQueuedKeys(std::size_t /*skip*/, QueuedKey* /*out*/, std::size_t /*max*/) {
        return 0;
    }
    // A host extension for a reader of pastes: from the `skip`th queued key on, up to `max`
    // keys that came in paste `paste` and each type one ASCII byte by themselves (a
    // printable character, Enter, Tab: each with its own scan code), copied to `out` as
    // those bytes, CR for Enter and HT for Tab, up to the first key of any other kind. None
    // is taken; it neither shows the screen nor waits. The number copied.
    virtual std::size_t peekPastedCharacters(std::size_t /*skip*/, std::uint16_t /*paste*/, char* /*out*/,
                                             std::size_t /*max*/) {
        return 0;
    }
    // A host extension: more keys are on their way that belong with those queued (the rest
    // of a paste). Whatever a reader would draw now, the next keys change again; the screen
    // is not shown before they are in.
    virtual bool inputArriving() { return false; }
};

// Memory blocks reached through a handle. A block may move when it is resized, so its
// address is asked for again after every resize.
using BlockHandle = std::uint32_t;
inline constexpr BlockHandle NO_BLOCK = 0xFFFFFFFFu;

class MemoryBlocks {
public:
    virtual ~MemoryBlocks() = default;
    // NO_BLOCK when the memory cannot be had.
    virtual BlockHandle allocate(std::size_t bytes) = 0;
    // False, with the block as it was, when the memory cannot be had.
    virtual bool resize(BlockHandle block, std::size_t bytes) = 0;
    virtual void release(BlockHandle block) = 0;
    virtual std::uint8_t* address(BlockHandle block) = 0;
    virtual std::size_t size(BlockHandle block) const = 0;
};

// Everything the editor can reach, handed to it at start-up.
struct Machine {
    LowMemory& memory;
    Ports& ports;
    Bios& bios;
    MemoryBlocks& blocks;
    DosFiles& files;
    DosPrograms& programs;
    Printer& printer;
};

}  // namespace platform
