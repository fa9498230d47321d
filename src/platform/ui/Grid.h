#pragma once
#include "platform/core/Component.h"

namespace wd {

// Lays its child objects out in cells: along rows (Horizontal) or columns (Vertical), starting
// at its own origin and growing right and down, `maxPerLine` cells per line (0: one line).
class Grid : public Component {
public:
    enum class Arrangement { Horizontal, Vertical };
    Arrangement arrangement = Arrangement::Horizontal;
    float cellWidth = 200;
    float cellHeight = 200;
    int maxPerLine = 0;
    bool hideInactive = true;
    bool sortByName = false;
    bool centerLines = false; // centre the whole block on the grid's origin

    // Places the children now.
    void reposition();
    // Places them at the next update (after children were added this frame).
    void repositionLater() { pending_ = true; }

    void start() override { reposition(); }
    void update() override;

private:
    bool pending_ = false;
};

} // namespace wd
