#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class PhysicVisualMenu;
class SlowTimeOnHit;

// The menu crash's animation: the launch at ten times the speed for a moment, then real time
// (the slow-motion zone round the crates takes over from there).
class MenuCrashTimeline : public wd::Component {
public:
    wd::Ref<PhysicVisualMenu> demo;
    wd::Ref<SlowTimeOnHit> slowZone;
    float launchSeconds = 0.03f;
    void Play();
    bool played() const { return played_; }

private:
    wd::Routine run();
    bool played_ = false;
};

namespace scenes {

// The half height of the menu camera's view, in world units.
inline constexpr float kMenuViewSize = 9;

// The menu's background crash on the right of the screen: a doll at the top of a flight of
// steps, a stack of crates with a slow-motion zone round it, and one of three barrels. The main
// screen launches it the first time it shows.
PhysicVisualMenu* buildMenuBackground();

} // namespace scenes
