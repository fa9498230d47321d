#pragma once
#include <cstdint>
#include <limits>
#include <string>

#include "common/CustomVector.h"
#include "platform/base/SharedString.h"

// One placed object of a custom level, as stored in its file.
struct EditorObjectParameter {
    // Stored as the speed of an object without an adjustable speed.
    static constexpr int32_t kNoSpeed = std::numeric_limits<int32_t>::min();

    int32_t id = 0;              // index of the template in editorPropPrefabs (-1 is the doll, never stored)
    wd::SharedString objectName; // the PropType name (one text shared by every object of a kind)
    CustomVector2 pos;           // editor world units
    float angle = 0;             // degrees about the view axis
    CustomVector3 baseScale;     // the template's base scale
    CustomVector3 scale;         // the object's scale
    bool isStaticObject = false; // the template's static-object flag
    int32_t speed = kNoSpeed;    // truncated speed setting

    bool operator==(const EditorObjectParameter&) const = default;
};
