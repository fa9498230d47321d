/*
 * Copies the player's chosen gradient into the sky component beside it, once at start and again on
 * each change event.
 */
#include "core/BackgroundController.h"

#include "core/CustomizeManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/GradientBackground.h"

void BackgroundController::start() {
    listener_ = CustomizeManager::onChangeBackgroundColor.add([this] { ApplyGradient(); });
    listening_ = true;
    ApplyGradient();
}

void BackgroundController::onDestroy() {
    // The event is static and outlives this component, so its handler, which captures `this`, must
    // go.
    if (listening_) CustomizeManager::onChangeBackgroundColor.remove(listener_);
}

void BackgroundController::ApplyGradient() {
    auto* sky = getComponent<wd::GradientBackground>();
    if (!sky) return;
    const BackgroundColor look = CustomizeManager::backgroundColor();
    sky->top = look.gradientTop;
    sky->bottom = look.gradientBot;
}
