/*
 * Draws a frame by clearing the target when needed, running the cameras by ascending depth, then
 * the overlays, with geometry batched in a DrawList. A window's renderer is borrowed, while an
 * offscreen one is owned together with its surface; surface_ being set tells the two apart.
 * drawCamera is shared by the frame loop and by capture, which works on a target and batch of its
 * own. A target has to be attached or created first, since render() does nothing without one.
 */
#include "platform/render/Renderer.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderable.h"
#include "platform/render/Screen.h"
#include "platform/render/ShapePicture.h"
#include "platform/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace wd {

namespace {

Picture readTarget(SDL_Renderer* renderer, int width, int height) {
    Picture picture(width, height);
    if (!renderer || width <= 0 || height <= 0) return picture;
    SDL_Rect all{0, 0, width, height};
    // The pitch is width * 4 because RGBA32 takes four bytes per pixel. A failed read is only
    // logged, and the picture is returned all the same.
    if (SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_RGBA32, picture.pixels().data(), width * 4) != 0)
        Log::error(std::string("Reading the rendered picture failed: ") + SDL_GetError());
    return picture;
}

// A software renderer drawing into a fresh surface, freed together.
struct Offscreen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    // On failure the surface may already exist, so callers call release() in that case too.
    bool create(int width, int height) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return false;
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) return false;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return true;
    }
    void release() {
        if (renderer) {
            // Cached textures belong to the renderer and die with it, so the cache has to drop
            // them before it is destroyed. The surface goes last because the software renderer
            // draws into it.
            TextureCache::forgetRenderer(renderer);
            SDL_DestroyRenderer(renderer);
        }
        if (surface) SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = nullptr;
    }
};

// The renderer that last got a target; capture takes its overlays from here.
Renderer* gCurrent = nullptr;

} // namespace

Renderer::~Renderer() {
    releaseTarget();
    if (gCurrent == this) gCurrent = nullptr;
}

Renderer* Renderer::current() { return gCurrent; }

void Renderer::releaseTarget() {
    if (surface_) {
        Offscreen o{surface_, renderer_};
        o.release();
    } else if (renderer_) {
        // A window's renderer belongs to the caller, so only its cached textures are dropped.
        TextureCache::forgetRenderer(renderer_);
    }
    surface_ = nullptr;
    renderer_ = nullptr;
}

void Renderer::attachWindow(SDL_Renderer* renderer, int width, int height) {
    releaseTarget();
    renderer_ = renderer;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    resize(width, height);
    gCurrent = this;
}

void Renderer::resize(int width, int height) {
    width_ = std::max(1, width);
    // Screen gets the clamped size, so a window reported as 0 pixels wide counts as 1.
    height_ = std::max(1, height);
    Screen::setSize(width_, height_);
}

bool Renderer::createOffscreen(int width, int height) {
    // The old target goes first, so after a failure there is none and render() returns at once.
    releaseTarget();
    Offscreen o;
    if (!o.create(std::max(1, width), std::max(1, height))) {
        Log::error(std::string("Cannot create the offscreen picture: ") + SDL_GetError());
        o.release();
        return false;
    }
    surface_ = o.surface;
    renderer_ = o.renderer;
    resize(width, height);
    gCurrent = this;
    return true;
}

Picture Renderer::readPixels() const { return readTarget(renderer_, width_, height_); }

void Renderer::addOverlay(RenderOverlay* overlay) {
    // Adding the same overlay twice has no effect. Orders are compared only here, so a changed
    // overlayOrder() counts from the next addition; equal orders keep the sequence in which they
    // were added.
    if (std::find(overlays_.begin(), overlays_.end(), overlay) != overlays_.end()) return;
    overlays_.push_back(overlay);
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](RenderOverlay* a, RenderOverlay* b) { return a->overlayOrder() < b->overlayOrder(); });
}

void Renderer::removeOverlay(RenderOverlay* overlay) {
    // The list holds plain pointers, so an overlay must be removed before it is destroyed.
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
}

void Renderer::drawCamera(Camera& camera, DrawList& list, int width, int height) {
    SDL_Renderer* r = list.renderer();
    camera.setTargetSizeOverride(std::make_pair(width, height));
    const float vx = camera.viewport.x * float(width), vw = camera.viewport.width * float(width);
    const float vh = camera.viewport.height * float(height);
    // The viewport's y runs upward from the bottom while pixels run downward. At height 720, a
    // viewport with y 0 and height 0.5 gives vh 360 and vy 360, the lower half.
    const float vy = float(height) - camera.viewport.y * float(height) - vh;
    SDL_Rect rect{int(vx), int(vy), int(vw + 0.5f), int(vh + 0.5f)};
    list.setClip(rect);
    if (camera.clearFlags == Camera::Clear::SolidColor) {
        // The fill below goes straight to SDL, so shapes still in the batch must be drawn first or
        // they would land on top of it.
        list.flush();
        SDL_RenderSetClipRect(r, &rect);
        const Color& c = camera.backgroundColor;
        SDL_SetRenderDrawColor(r, c.r8(), c.g8(), c.b8(), 255);
        // With blending off the fill replaces what was there; blending is switched back on for the
        // shapes that follow.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(r, &rect);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }

    std::vector<Renderable*> visible;
    visible.reserve(Renderable::all().size());
    for (Renderable* item : Renderable::all()) {
        int layer = item->gameObject().layer();
        // Layers outside 0 to 31 have no bit in the mask and are drawn by any camera; the range
        // check also keeps the shift valid.
        if (layer >= 0 && layer < 32 && !(camera.cullingMask & (1u << layer))) continue;
        visible.push_back(item);
    }
    std::sort(visible.begin(), visible.end(), [](const Renderable* a, const Renderable* b) {
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // The serial is unique, which makes the order total: std::sort is not stable and the
        // registry's own order changes as objects are disabled.
        return a->serial() < b->serial();
    });
    DrawContext context{list, camera.worldToTargetPixels(), camera.pixelsPerUnit(), &camera, r};
    for (Renderable* item : visible) item->draw(context);
    list.flush();
    camera.setTargetSizeOverride(std::nullopt);
}

void Renderer::render() {
    if (!renderer_ || !enabled) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    std::vector<Camera*> cameras = Camera::all();
    // Sorting a copy leaves Camera::all() untouched, and cameras of equal depth keep their order
    // there.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // A first camera that paints the whole target makes clearing it first a wasted full-screen fill.
    const bool covered = !cameras.empty() && cameras.front()->clearFlags == Camera::Clear::SolidColor &&
                         cameras.front()->viewport.x <= 0 && cameras.front()->viewport.y <= 0 &&
                         cameras.front()->viewport.width >= 1 && cameras.front()->viewport.height >= 1;
    if (!covered) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    list_.begin(renderer_);
    ShapePicture::startPass();
    for (Camera* camera : cameras) drawCamera(*camera, list_, width_, height_);
    // Lifts the last camera's clip so that overlays can reach the whole target.
    list_.setClip(std::nullopt);
    for (RenderOverlay* overlay : overlays_) overlay->drawOverlay(list_, width_, height_);
    list_.end();
}

Picture Renderer::capture(Camera& camera, int width, int height, bool withOverlays) {
    if (width <= 0 || height <= 0) return Picture();
    Offscreen o;
    if (!o.create(width, height)) {
        Log::error(std::string("Cannot create the capture target: ") + SDL_GetError());
        o.release();
        return Picture();
    }
    SDL_SetRenderDrawColor(o.renderer, 0, 0, 0, 255);
    SDL_RenderClear(o.renderer);
    // A separate batch keeps the frame's own list_ out of this, as its vertices belong to another
    // renderer.
    DrawList list;
    list.begin(o.renderer);
    drawCamera(camera, list, width, height);
    if (withOverlays && gCurrent) {
        list.setClip(std::nullopt);
        for (RenderOverlay* overlay : gCurrent->overlays_) overlay->drawOverlay(list, width, height);
    }
    list.end();
    // The pixels can be read only after the batch has ended and before release() frees the
    // surface.
    Picture picture = readTarget(o.renderer, width, height);
    o.release();
    return picture;
}

} // namespace wd
