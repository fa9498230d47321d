#pragma once
#include "platform/core/EngineSystem.h"
#include "platform/render/DrawList.h"
#include "platform/render/Picture.h"

#include <optional>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace wd {

class Camera;

// Something drawn over the cameras' pictures each frame (the UI toolkit).
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual int overlayOrder() const { return 0; }
    virtual void drawOverlay(DrawList& list, int width, int height) = 0;
};

// The rendering system: each frame it clears the target, draws every enabled camera (ascending
// depth) with the renderables it sees, then the overlays. The target is the window's SDL renderer
// or, without a display, SDL's software renderer drawing into a picture in memory.
class Renderer : public EngineSystem {
public:
    Renderer() = default;
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int order() const override { return 1000; }
    void render() override;

    // Draws into a window's renderer (not owned) whose output is `width` × `height` pixels.
    void attachWindow(SDL_Renderer* renderer, int width, int height);
    void resize(int width, int height);
    // Draws into memory with the software renderer (headless runs, tests).
    bool createOffscreen(int width, int height);

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool offscreen() const { return surface_ != nullptr; }

    // What the target shows now (after render()).
    Picture readPixels() const;

    void addOverlay(RenderOverlay* overlay);
    void removeOverlay(RenderOverlay* overlay);

    // Draws one camera into a fresh W × H picture without touching the target; the camera keeps
    // its orthographic size (the same world height at any picture size).
    static Picture capture(Camera& camera, int width, int height, bool withOverlays = false);
    // Draws a camera into `list`'s renderer whose target is `width` × `height` pixels.
    static void drawCamera(Camera& camera, DrawList& list, int width, int height);

    DrawList& drawList() { return list_; }
    // Skips drawing while false (a minimised window).
    bool enabled = true;

    static Renderer* current();

private:
    void releaseTarget();
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    DrawList list_;
    std::vector<RenderOverlay*> overlays_;
};

} // namespace wd
