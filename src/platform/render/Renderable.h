#pragma once
#include "platform/core/Component.h"
#include "platform/render/Affine2.h"

#include <cstdint>
#include <vector>

struct SDL_Renderer;

namespace wd {

class Camera;
class DrawList;

// What a drawing call needs: the batch to add to and the map from world to target pixels.
struct DrawContext {
    DrawList& list;
    Affine2 worldToPixels;
    float pixelsPerUnit = 1;
    const Camera* camera = nullptr;
    SDL_Renderer* renderer = nullptr;
    // The part of the target the camera draws, in pixels: anything wholly outside is skipped.
    Vec2 viewMin{-1e30f, -1e30f}, viewMax{1e30f, 1e30f};

    // False when the box `lo`..`hi` in local units, mapped through `toPixels`, misses the view.
    bool mayShow(const Affine2& toPixels, Vec2 lo, Vec2 hi) const;
};

// Anything a camera draws in the world. Drawing order: ascending sortingLayer, then sortingOrder,
// then creation order; cameras draw renderables whose object's layer is in their culling mask.
class Renderable : public Component {
public:
    Renderable();
    int sortingLayer = 0;
    int sortingOrder = 0;

    virtual void draw(DrawContext& context) = 0;

    uint64_t serial() const { return serial_; }
    static const std::vector<Renderable*>& all();

    void onEnable() override;
    void onDisable() override;

protected:
    // The world map of the object, recomputed only when its transform changed.
    const Affine2& worldMap();

private:
    uint64_t serial_;
    uint64_t mapVersion_ = ~uint64_t(0);
    Affine2 map_;
};

} // namespace wd
