#pragma once
#include <memory>

#include "core/ICustomLevelLoader.h"
#include "editor/EditorMap.h"
#include "platform/core/Component.h"

class Level;

namespace content {

// Builds a playable level from a custom level (the one being edited, or a downloaded one): every
// object made from its editor template at its place, shifted so the doll starts at the origin,
// with walls 50 units outside the level's bounds. A finished test play of the level being edited
// is remembered beside its file.
class CustomLevelLoader : public wd::Component, public ICustomLevelLoader {
public:
    static CustomLevelLoader* create();

    void awake() override;
    void onDestroy() override;
    Level* Load(PlayMode mode, wd::Transform* parent) override;

    // The level of `map` under `parent` (Editor and OnlineLevel modes alike).
    static Level* Build(const EditorMap& map, wd::Transform* parent);

private:
    std::shared_ptr<EditorMap> played_;
    uint64_t listener_ = 0;
    bool listening_ = false;
};

} // namespace content
