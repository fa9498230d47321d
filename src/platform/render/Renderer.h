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

    // A window loop sets this: a frame identical to the last one drawn (same shapes, same
    // textures) is then not drawn again, and frameDrawn() tells the loop it need not present;
    // on a target that keeps its pixels (the software renderer's) only the area where a frame
    // differs from the last is drawn, and drawnArea() names it.
    bool skipUnchangedFrames = false;
    bool frameDrawn() const { return drawn_.any; }
    // The part of the target the last frame drew again; none: all of it.
    const std::optional<SDL_Rect>& drawnArea() const { return drawn_.area; }
    // The next frame is drawn in full (the target lost its picture: resized, uncovered).
    void invalidate() { invalid_ = true; }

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
    mutable DrawList list_; // readPixels may draw the kept frame again
    std::vector<RenderOverlay*> overlays_;
    DrawList::Drawn drawn_;
    bool invalid_ = true;
    bool keepsPixels_ = false; // the target holds its picture from one frame to the next
};

} // namespace wd
