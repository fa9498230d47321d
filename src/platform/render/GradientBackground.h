#pragma once
#include "platform/render/Color.h"
#include "platform/render/Renderable.h"

#include <cstdint>

struct SDL_Surface;

namespace wd {

// Fills the whole view of every camera that sees it with a vertical gradient, behind the rest
// (its sorting order starts very low). The gradient is a picture the size of the view, one row
// per pixel: renderers copy it as a rectangle, where a gradient of coloured triangles costs the
// software renderer most of a frame.
class GradientBackground : public Renderable {
public:
    GradientBackground() { sortingOrder = -100000; }
    ~GradientBackground() override;
    Color top = Color::bytes(120, 180, 235);
    Color bottom = Color::bytes(225, 240, 250);

    void draw(DrawContext& context) override;

private:
    void repaint(int columns, int rows);

    SDL_Surface* strip_ = nullptr;
    Color paintedTop_, paintedBottom_;
    uint64_t version_ = 0;
};

} // namespace wd
