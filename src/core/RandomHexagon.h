#pragma once
#include "platform/base/Random.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

struct Element;
namespace wd {
struct ShapeStyle;
}

// One layer of background shapes: its children are scattered over the level's bounds at the start
// of every run, as many as the level's area asks (one per 4000 square units), drawn with the
// player's chosen decoration.
class RandomHexagon : public wd::Component {
public:
    // How many shapes bounds of this extent show.
    static int shapeCount(wd::Vec2 boundX, wd::Vec2 boundY);
    // The look of a decoration sprite name ("hexagon", "circle", "triangle", "diamond", "square").
    static wd::ShapeStyle elementShape(const std::string& sprite);

    void Reposition(wd::Vec2 boundX, wd::Vec2 boundY);

private:
    // Its own generator: scattering the background must not shift the run's random numbers.
    wd::RandomSource random_{0x5eed5eedULL};
};
