#include "platform/window/window.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "platform/bios_data.h"
#include "platform/pc/keystrokes.h"
#include "platform/terminal/key_decoder.h"
#include "platform/window/keymap.h"

namespace platform::window {
namespace {

// The shift-flag bits the window knows from SDL's modifier state; the Insert toggle stays
// the BIOS's own.
constexpr std::uint8_t KNOWN_FLAGS = shift::EITHER_SHIFT | shift::CTRL | shift::ALT |
                                     shift::CAPS_LOCK | shift::NUM_LOCK;

bool isModifier(SDL_Scancode s) {
    return (s >= SDL_SCANCODE_LCTRL && s <= SDL_SCANCODE_RGUI) || s == SDL_SCANCODE_CAPSLOCK ||
           s == SDL_SCANCODE_NUMLOCKCLEAR || s == SDL_SCANCODE_MODE;
}

// A monitor's picture is 4:3 whatever its dots: 720 x 400 is shown 720 x 540.
int monitorHeight(int width) { return width * 3 / 4; }

}  // namespace

Window::~Window() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::start(pc::Pc& pc, std::string& error) {
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // SDL's drivers without a screen (offscreen, dummy) are used only when asked for by
    // name, as the tests do; SDL would otherwise fall back on one of them and show nothing.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const auto headless = [](const char* driver) {
        return driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
    };
    if (!headless(asked) && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    if (!asked) {
        // Only the displays that are named: a driver tried without one complains on its own.
        std::string drivers = set("DISPLAY") ? "x11" : "";
        if (set("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    if (headless(SDL_GetCurrentVideoDriver()) && !headless(asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "cannot open a window: no display answers";
        return false;
    }
    videoStarted_ = true;
    pc.setSizeGate(nullptr, nullptr);  // a window shows every mode
    pc.fitMonitor(80, 25, true);
    frame_.width = 0;
    drawFrame(pc, phaseNow(), frame_);
    const int w = frame_.width, h = monitorHeight(frame_.width);
    window_ = SDL_CreateWindow("VEK", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_StartTextInput();
    modeColumns_ = pc.columns();
    modeRows_ = pc.rows();
    modeWidth_ = frame_.width;
    modeHeight_ = frame_.height;
    updateShiftFlags(pc, static_cast<std::uint16_t>(SDL_GetModState()));
    show(pc);
    return true;
}

void Window::finish(pc::Pc& pc) {
    present(pc);
    SDL_StopTextInput();
}

BlinkPhase Window::phaseNow() const {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - epoch_).count();
    return {(ms / CURSOR_BLINK_MS) % 2 == 0, (ms / ATTRIBUTE_BLINK_MS) % 2 == 0};
}

void Window::present(const pc::Pc& pc) { present(pc, phaseNow()); }

void Window::present(const pc::Pc& pc, BlinkPhase phase) {
    shownPc_ = &pc;
    if (pc.bellsRung() != bells_) {
        // No beep through SDL: the window asks the desktop for a moment's attention.
        bells_ = pc.bellsRung();
        if (window_) SDL_FlashWindow(window_, SDL_FLASH_BRIEFLY);
    }
    drawFrame(pc, phase, frame_);
    shownPhase_ = phase;
    blinks_ = frameBlinks(pc);
    if (pc.columns() != modeColumns_ || pc.rows() != modeRows_ || frame_.width != modeWidth_ ||
        frame_.height != modeHeight_) {
        modeColumns_ = pc.columns();
        modeRows_ = pc.rows();
        modeWidth_ = frame_.width;
        modeHeight_ = frame_.height;
        fitWindowToMode(pc);
    }
    show(pc);
}

void Window::blink(const pc::Pc& pc, BlinkPhase phase) {
    // Nothing but the phase changed since the last present: only the blinking cells are
    // drawn again and given to the texture.
    const auto cells = redrawBlinks(pc, shownPhase_, phase, frame_);
    shownPhase_ = phase;
    if (!renderer_ || !texture_ || textureWidth_ != frame_.width || textureHeight_ != frame_.height) {
        show(pc);
        return;
    }
    for (const CellRect& c : cells) {
        const SDL_Rect rect{c.x, c.y, c.width, c.height};
        SDL_UpdateTexture(texture_, &rect,
                          frame_.pixels.data() + static_cast<std::size_t>(c.y) * static_cast<std::size_t>(frame_.width) +
                              static_cast<std::size_t>(c.x),
                          frame_.width * 4);
    }
    render();
}

void Window::fitWindowToMode(const pc::Pc&) {
    if (!window_) return;
    // The same whole-number scale as before, for the new mode's dots.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const int scale = std::max(1, std::min(ww / std::max(1, textureWidth_ ? textureWidth_ : frame_.width),
                                           wh / std::max(1, monitorHeight(textureWidth_ ? textureWidth_ : frame_.width))));
    SDL_SetWindowSize(window_, frame_.width * scale, monitorHeight(frame_.width) * scale);
}

SDL_Rect Window::pictureRect() const {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const double w = frame_.width, h = monitorHeight(frame_.width);
    double s = std::min(ow / w, oh / h);
    if (s >= 1) s = std::floor(s);  // whole steps while the window has room for them
    const int dw = static_cast<int>(w * s), dh = static_cast<int>(h * s);
    return {(ow - dw) / 2, (oh - dh) / 2, dw, dh};
}

void Window::show(const pc::Pc&) {
    if (!renderer_ || frame_.width == 0) return;
    if (!texture_ || textureWidth_ != frame_.width || textureHeight_ != frame_.height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     frame_.width, frame_.height);
        if (!texture_) return;
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
        textureWidth_ = frame_.width;
        textureHeight_ = frame_.height;
    }
    SDL_UpdateTexture(texture_, nullptr, frame_.pixels.data(), frame_.width * 4);
    render();
}

void Window::render() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect dst = pictureRect();
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

bool Window::updateShiftFlags(pc::Pc& pc, std::uint16_t mod) {
    const std::uint8_t flags = shiftFlags(mod);
    if ((pc.shiftFlags() & KNOWN_FLAGS) == flags) return false;
    pc.setShiftKeys(flags, KNOWN_FLAGS);
    return true;
}

bool Window::pushKey(pc::Pc& pc, std::uint16_t word, std::uint8_t held, char32_t character,
                     std::uint16_t paste) {
    closeAsked_ = false;  // the user answers or types: a later close asks anew
    // Each key carries the shift keys it was struck with, also when none: a key still
    // queued when Shift goes down was not a shifted key. A pasted key was struck by no one:
    // the shift keys as they are show while it is read.
    if (paste)
        pc.pushPastedKey(word, paste, character);
    else
        pc.pushKey(word, held, character);
    return true;
}

bool Window::paste(pc::Pc& pc, bool selection) {
    // The middle button pastes what is selected (X11's primary selection), Shift-Ins the
    // clipboard; where there is no selection the clipboard serves both.
    char* text = nullptr;
    if (selection && SDL_HasPrimarySelectionText()) text = SDL_GetPrimarySelectionText();
    if ((!text || !*text) && SDL_HasClipboardText()) {
        SDL_free(text);
        text = SDL_GetClipboardText();
    }
    if (!text) return false;
    // A paste arrives as the terminal's bracketed paste does: characters, line breaks as
    // Enter, never a command, each key numbered as this paste's, so that the editor can
    // drop the rest of it.
    terminal::KeyDecoder decoder;
    std::vector<terminal::Input> inputs;
    decoder.feed(std::string("\x1b[200~") + text + "\x1b[201~", inputs);
    SDL_free(text);
    if (++paste_ == 0) paste_ = 1;  // 0 is a typed key's
    bool fed = false;
    for (const terminal::Input& in : inputs) {
        if (const auto* k = std::get_if<terminal::KeyInput>(&in)) {
            fed |= pushKey(pc, k->word, k->held, k->character, paste_);
        } else if (const auto* run = std::get_if<terminal::PastedKeys>(&in)) {
            closeAsked_ = false;  // as pushKey does for each key
            pc.pushPastedKeys(run->characters, paste_);
            fed = true;
        }
    }
    return fed;
}

bool Window::moveMouse(pc::Pc& pc, int xrel, int yrel) {
    // 8 driver units to a character cell, whatever size the cell has on the screen.
    const SDL_Rect r = pictureRect();
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const double perPixelX = ww ? static_cast<double>(ow) / ww : 1, perPixelY = wh ? static_cast<double>(oh) / wh : 1;
    const double cellW = std::max(1.0, r.w / static_cast<double>(std::max(1, modeColumns_)));
    const double cellH = std::max(1.0, r.h / static_cast<double>(std::max(1, modeRows_)));
    mouseX_ += xrel * perPixelX * 8 / cellW;
    mouseY_ += yrel * perPixelY * 8 / cellH;
    const int dx = static_cast<int>(mouseX_), dy = static_cast<int>(mouseY_);
    if (dx == 0 && dy == 0) return false;
    mouseX_ -= dx;
    mouseY_ -= dy;
    pc.moveMouse(dx, dy);
    return true;
}

bool Window::handle(pc::Pc& pc, const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN: {
        const auto mod = static_cast<std::uint16_t>(e.key.keysym.mod);
        bool fed = updateShiftFlags(pc, mod);
        const SDL_Scancode s = e.key.keysym.scancode;
        if (isModifier(s)) return fed;
        if (s == SDL_SCANCODE_INSERT && (mod & KMOD_SHIFT)) {
            swallowText_ = false;
            return paste(pc, false) || fed;
        }
        swallowText_ = keyTakesItsText(s, mod);
        if (const auto k = keyDown(s, e.key.keysym.sym, mod)) fed |= pushKey(pc, k->word, k->held);
        return fed;
    }
    case SDL_KEYUP:
        return updateShiftFlags(pc, static_cast<std::uint16_t>(e.key.keysym.mod));
    case SDL_TEXTINPUT: {
        if (swallowText_) {
            swallowText_ = false;
            return false;
        }
        std::vector<KeyWord> keys;
        textKeys(e.text.text, static_cast<std::uint16_t>(SDL_GetModState()), keys);
        bool fed = false;
        for (const KeyWord& k : keys) fed |= pushKey(pc, k.word, k.held, k.character);
        return fed;
    }
    case SDL_MOUSEMOTION:
        // The mouse is the PC's only while the editor reads it; the pointer is the host's
        // at all other times and wakes nothing.
        if (!mouseWanted_) return false;
        return moveMouse(pc, e.motion.xrel, e.motion.yrel);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const std::uint8_t bit = e.button.button == SDL_BUTTON_LEFT     ? 0x01
                                 : e.button.button == SDL_BUTTON_RIGHT  ? 0x02
                                 : e.button.button == SDL_BUTTON_MIDDLE ? 0x04
                                                                        : 0;
        if (!bit) return false;
        if (bit == 0x04 && !mouseWanted_) return e.type == SDL_MOUSEBUTTONDOWN && paste(pc, true);
        if (!mouseWanted_) return false;
        buttons_ = e.type == SDL_MOUSEBUTTONDOWN ? (buttons_ | bit) : (buttons_ & ~bit);
        pc.setMouseButtons(buttons_);
        buttonsChanged_ = true;
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (!mouseWanted_) return false;
        const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? e.wheel.y : -e.wheel.y;
        if (notches == 0) return false;
        pc.turnWheel(notches);
        return true;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            closedByUser_ = true;
            if (closeAsked_) {
                // Closed again while QUIT's questions wait: the user means it.
                endingSignal_ = SIGTERM;
                return false;
            }
            closeAsked_ = true;
            if (const auto f1 = pc::keystroke(pc::Key::F1, {})) pc.pushKey(*f1);
            return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // The keys held go up elsewhere, unseen; the locks stay as they are.
            return updateShiftFlags(pc, static_cast<std::uint16_t>(SDL_GetModState() & (KMOD_CAPS | KMOD_NUM)));
        }
        if (shownPc_) show(*shownPc_);  // exposed, resized: the same picture again
        return false;
    case SDL_QUIT:
        // A close of the last window comes with its own event first; a quit without one
        // is a signal (SIGINT, SIGTERM) that SDL turned into an event.
        if (!closedByUser_) endingSignal_ = SIGTERM;
        closedByUser_ = false;
        return false;
    default:
        return false;
    }
}

bool Window::waitForInput(pc::Pc& pc) {
    for (;;) {
        int timeout = -1;
        if (blinks_) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - epoch_).count();
            timeout = static_cast<int>(CURSOR_BLINK_MS - ms % CURSOR_BLINK_MS) + 1;
        }
        SDL_Event e;
        const int got = timeout < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeout);
        bool fed = false;
        if (got) {
            buttonsChanged_ = false;
            fed |= handle(pc, e);
            // A burst of events is given at once, but a change of the buttons ends it: a
            // click's press and release come together, and the reader must see both.
            while (endingSignal_ == 0 && !buttonsChanged_ && SDL_PollEvent(&e)) fed |= handle(pc, e);
        }
        if (endingSignal_) return false;
        if (fed) return true;
        const BlinkPhase now = phaseNow();
        if (blinks_ && (now.cursorOn != shownPhase_.cursorOn || now.attributeOn != shownPhase_.attributeOn))
            blink(pc, now);
    }
}

}  // namespace platform::window
