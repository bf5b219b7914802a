#pragma once
// The window frontend: a desktop window that is the PC's monitor, keyboard and mouse. It
// draws the text page as the adapter's character generator would (frame.h), turns SDL's
// key, text, mouse and window events into the PC's keystrokes, shift flags and mouse
// motion, and waits for events without spinning: a frame is drawn only when the PC's
// picture or a blink phase changes.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/concrete_only.h"
#include "platform/pc/frontend.h"
#include "platform/pc/pc.h"
#include "platform/window/frame.h"
#include "platform/window/window_frontend.h"

namespace platform::window {

class Window final : public WindowFrontend {
public:
    Window() = default;
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool start(pc::Pc& pc, std::string& error) override;
    void finish(pc::Pc& pc) override;
    int endingSignal() const override { return endingSignal_; }
    // What the last present showed, for tests.
    const Frame& lastFrame() const { return frame_; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* sdlWindow() const { return window_; }
    // Handles one SDL event as the waits do; true when it gave the PC something.
    bool handle(pc::Pc& pc, const SDL_Event& e);

    void present(const pc::Pc& pc) override;
    // The picture in this phase of the blinks rather than the clock's (tests, benchmarks).
    void present(const pc::Pc& pc, BlinkPhase phase);
    bool waitForInput(pc::Pc& pc) override;
    void wantMouse(bool on) override {
        mouseWanted_ = on;
        mouseX_ = mouseY_ = 0;
        if (!on) buttons_ = 0;
    }

private:
    using Clock = std::chrono::steady_clock;

    void show(const pc::Pc& pc);
    void render();
    void blink(const pc::Pc& pc, BlinkPhase phase);
    void fitWindowToMode(const pc::Pc& pc);
    bool updateShiftFlags(pc::Pc& pc, std::uint16_t mod);
    // A key for the PC; `paste` the number of the paste it came in, 0 for a typed key.
    bool pushKey(pc::Pc& pc, std::uint16_t word, std::uint8_t held, char32_t character = 0,
                 std::uint16_t paste = 0);
    bool paste(pc::Pc& pc, bool selection);
    bool moveMouse(pc::Pc& pc, int xrel, int yrel);
    BlinkPhase phaseNow() const;
    SDL_Rect pictureRect() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    bool videoStarted_ = false;
    Frame frame_;
    BlinkPhase shownPhase_;
    bool blinks_ = false;
    int modeColumns_ = 0, modeRows_ = 0, modeWidth_ = 0, modeHeight_ = 0;
    Clock::time_point epoch_ = Clock::now();
    bool mouseWanted_ = false;
    double mouseX_ = 0, mouseY_ = 0;  // motion not yet given to the PC, in driver units
    std::uint8_t buttons_ = 0;
    bool buttonsChanged_ = false;  // the event just handled pressed or released a button
    bool swallowText_ = false;   // the next text event belongs to a key already given
    bool closeAsked_ = false;    // the window was closed once: QUIT's questions stand
    bool closedByUser_ = false;  // a close event came before SDL's quit event
    std::uint16_t paste_ = 0;    // the number of the last paste, never 0 once one came
    int endingSignal_ = 0;
    std::uint64_t bells_ = 0;  // the PC's bells already shown
    const pc::Pc* shownPc_ = nullptr;
};

}  // namespace platform::window
