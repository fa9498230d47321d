#pragma once
#include "platform/core/Component.h"

#include <cstdint>

// A few of the player's chosen decorations floating in the menu's sky, behind the hills, as the
// levels scatter them behind a run; they take a new choice at once.
class MenuDecorations : public wd::Component {
public:
    // The layer with its shapes, placed for a backdrop of scale `k` (SceneBackdrop.cpp).
    static MenuDecorations* build(float k);
    void start() override;
    void onDestroy() override;
    void ApplyElement();

private:
    uint64_t listener_ = 0;
    bool listening_ = false;
};
