#include "app/GameWindow.h"

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

#include <SDL.h>

#include <cstring>
#include <string>

namespace {

// The name of the OpenGL implementation whose context is current ("llvmpipe (LLVM 15.0.6, 256 bits)").
std::string openGLName() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kRenderer = 0x1F01; // GL_RENDERER
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// True for an OpenGL renderer whose implementation rasterises on the CPU.
bool openGLWithoutGPU(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    const std::string name = openGLName();
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

} // namespace

GameWindow::~GameWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool GameWindow::open(const std::string& title, int width, int height, std::string* error) {
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    // The software renderer draws into the window's own surface. Left to itself SDL shows that
    // surface through an OpenGL texture, which without a GPU (Mesa's software GL) costs more than
    // drawing the frame; plain X11 shared-memory copies are cheap.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Accelerated when there is a GPU (SDL_RENDER_DRIVER=software forces the software renderer).
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // OpenGL without a GPU (Mesa's software rasterisers) draws every frame in full on the CPU; our
    // own use of SDL's software renderer draws only what changed and costs a fraction of that.
    // A renderer asked for by name is kept.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (renderer_ && !(asked && *asked) && openGLWithoutGPU(renderer_)) {
        wd::Log::info("OpenGL draws in software here (" + openGLName() + "); using SDL's software renderer instead");
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (!renderer_) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        vsync_ = !software_ && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        wd::Log::info(std::string("Renderer: ") + info.name);
    }
    refreshSize();
    return true;
}

double GameWindow::refreshPeriod() const {
    SDL_DisplayMode mode;
    if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate >= 24) return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

void GameWindow::refreshSize() {
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_GetWindowSize(window_, &ww, &wh);
    pixelWidth_ = std::max(1, w);
    pixelHeight_ = std::max(1, h);
    wd::Screen::setPixelRatio(ww > 0 ? float(pixelWidth_) / float(ww) : 1.0f);
    resized_ = true;
}

void GameWindow::toggleFullscreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    refreshSize();
}

bool GameWindow::pollEvents(wd::InputSystem& input) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            // The window's close button (or the session ending): the game ends as from its Quit.
            wd::Log::info("The window was closed");
            open = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) refreshSize();
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimized_ = true;
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) minimized_ = false;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN)
                exposed_ = true;
            input.handleEvent(e, 0); // the focus going (alt-tab) lets go of the held keys
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                                  (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                toggleFullscreen();
                break;
            }
            input.handleEvent(e, 0);
            break;
        default: {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            input.handleEvent(e, wh);
            break;
        }
        }
    }
    return open;
}

void GameWindow::present(const std::optional<SDL_Rect>& area) {
    if (area && software_) {
        // The software renderer presents by sending its whole surface to the display; a frame
        // that changed a few pixels sends only those.
        SDL_RenderFlush(renderer_);
        if (SDL_UpdateWindowSurfaceRects(window_, &*area, 1) == 0) return;
    }
    SDL_RenderPresent(renderer_);
}
