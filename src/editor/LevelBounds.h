#pragma once
#include <vector>

#include "common/CustomVector.h"

// The extent of one editor object as its resize handles mark it (editor world units), and
// whether it is still in the level: a deleted object stays in the editor's list, inactive, so
// that undo can bring it back.
struct ObjectExtent {
    float left = 0, right = 0, bottom = 0, top = 0;
    bool active = true;
};

// Where a custom level ends, relative to the doll's start: what a save stores as `boundX` and
// `boundY`, and what frames the level's preview and mini map.
struct LevelBounds {
    static constexpr float kMargin = 10;    // beyond the outermost object
    static constexpr float kMinReach = 100; // the level reaches at least this far from the doll

    CustomVector2 boundX{-kMinReach, kMinReach}; // left and right edges
    CustomVector2 boundY{-kMinReach, kMinReach}; // bottom and top edges

    // The bounds of the objects still in the level (the doll among them), a margin round them and
    // at least the minimum reach on every side. Deleted objects are left out: they would widen a
    // level, and the preview's framing, by objects the player no longer sees.
    static LevelBounds Measure(CustomVector2 dollPosition, const std::vector<ObjectExtent>& objects);

    bool operator==(const LevelBounds&) const = default;
};

// The camera that takes a preview of `width` × `height` pixels: the bounds' centre and the
// orthographic size (half the height shown) at which the whole of the bounds fits. The centre is
// measured from the doll, as the bounds are: add the doll's position for the world.
struct PreviewFrame {
    CustomVector2 centre;
    float orthographicSize = 0;

    static PreviewFrame Of(CustomVector2 boundX, CustomVector2 boundY, int width, int height);
    bool operator==(const PreviewFrame&) const = default;
};
