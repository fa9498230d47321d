#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Math.h"

#include <memory>

struct EditorMap;

namespace wd {
class Transform;
}

// A small plan of a saved level on its card: every object drawn as a flat shape in the colour of
// its kind, turned and stretched as placed, and the doll's start as a dot, framed so that the
// objects and the doll fill the box. Drawn from the level's objects, so it shows a level whose
// preview was never taken too.
class MiniMapDisplay : public wd::Component {
public:
    std::shared_ptr<const EditorMap> linkMap;
    wd::Ref<wd::GameObject> parentMap; // the plan's root, scaled to the box

    // The plan of `size` UI units under `parent`, empty until SetMiniMap.
    static MiniMapDisplay* create(wd::Transform* parent, wd::Vec2 size);
    // Draws `map` (a level with no objects draws nothing but the doll).
    void SetMiniMap(std::shared_ptr<const EditorMap> map);
    struct Frame {
        wd::Vec2 centre{0, 0}; // world point at the box's centre
        float scale = 1;       // UI units per world unit
    };
    // Where the plan of `map` is centred and how large it is drawn so that it fits the box.
    Frame frameOf(const EditorMap& map) const;
    // Shapes drawn for the objects (the doll's dot not counted).
    int objectsDrawn() const { return objectsDrawn_; }

private:
    wd::Vec2 size_{0, 0};
    int depth_ = 0;
    int objectsDrawn_ = 0;
};
