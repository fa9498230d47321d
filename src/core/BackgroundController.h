#pragma once
#include "platform/core/Component.h"

#include <cstdint>

// Keeps the scene's sky (the GradientBackground on its object) in the player's chosen gradient:
// when the scene starts and whenever the choice changes.
class BackgroundController : public wd::Component {
public:
    void start() override;
    void onDestroy() override;
    void ApplyGradient();

private:
    uint64_t listener_ = 0;
    bool listening_ = false;
};
