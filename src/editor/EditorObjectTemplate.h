#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/CustomVector.h"
#include "editor/PropType.h"

// One kind of placeable object as the editor sees it: its kind, its handles, its size and scale
// limits, and the speed its slider sets. Its index in the editor's template list is the `id` that
// level files store, so ids never move.
struct EditorObjectTemplate {
    int32_t id = 0; // -1: the doll
    PropType propType = PropType::GROUND;
    std::string itemName; // shown in the palette
    std::string propName; // the prop type that builds it (its registry name, or a ground piece)
    ObjectType objectType = ObjectType::all;
    ScaleType scaleType = ScaleType::normal;
    CustomVector3 baseScale{1, 1, 1};
    CustomVector3 minScale{0.25f, 0.25f, 1};
    CustomVector3 maxScale{8, 8, 1};
    bool isStaticObject = true;
    CustomVector2 size{2, 2};              // width and height in world units at scale 1
    CustomVector2 offset;                  // where the box's centre lies from the prop's own origin, at scale 1
    std::optional<SpeedSliderType> slider; // set when the kind has an adjustable speed
    int32_t defaultSpeed = 0;
    // The other settings the player may change, as "Name value" lines (shown on the property bar).
    std::vector<std::string> editableSettings;

    bool hasSpeed() const { return slider.has_value(); }
};
