#pragma once
#include "platform/render/Renderable.h"
#include "platform/render/Color.h"

namespace wd {

// Fills the whole view of every camera that sees it with a vertical gradient, behind the rest
// (its sorting order starts very low).
class GradientBackground : public Renderable {
public:
    GradientBackground() { sortingOrder = -100000; }
    Color top = Color::bytes(120, 180, 235);
    Color bottom = Color::bytes(225, 240, 250);

    void draw(DrawContext& context) override;
};

} // namespace wd
