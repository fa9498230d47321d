#pragma once
#include <SDL_rect.h>

#include <optional>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace wd {
class InputSystem;
}

// The desktop window: resizable, high-DPI aware, with a fullscreen toggle (F11 or Alt+Enter),
// and the SDL renderer that draws into it.
class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False with `error` set when no window can be made (no display).
    bool open(const std::string& title, int width, int height, std::string* error);

    // Hands the pending events to the input system; false once the window was closed.
    bool pollEvents(wd::InputSystem& input);
    // Shows the frame; with `area`, only that part changed (shown alone where the renderer draws
    // into the window's own surface).
    void present(const std::optional<SDL_Rect>& area = std::nullopt);
    void toggleFullscreen();

    // Drawable size in pixels (larger than the window size on high-density displays).
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    bool resized() {
        bool r = resized_;
        resized_ = false;
        return r;
    }
    // The window's picture was lost since the last call (uncovered, restored): draw it afresh.
    bool exposed() {
        bool e = exposed_;
        exposed_ = false;
        return e;
    }
    bool minimized() const { return minimized_; }
    bool softwareRenderer() const { return software_; }
    // Presenting waits for the display (never with the software renderer).
    bool vsync() const { return vsync_; }
    // Seconds between the refreshes of the display the window is on; 1/60 when it does not say.
    double refreshPeriod() const;
    SDL_Renderer* renderer() const { return renderer_; }

private:
    void refreshSize();
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    bool resized_ = false;
    bool exposed_ = false;
    bool minimized_ = false;
    bool software_ = false;
    bool vsync_ = false;
};
