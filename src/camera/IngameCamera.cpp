#include "camera/IngameCamera.h"

#include "common/Hook.h"
#include "core/Doll.h"
#include "core/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

#include <cmath>

IngameCamera* IngameCamera::create() {
    wd::GameObject* cameraObject = wd::GameObject::create("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform().setPosition({4, 42, -10});
    cameraObject->addComponent<wd::Camera>()->orthographicSize = 9;
    return cameraObject->addComponent<IngameCamera>();
}

void IngameCamera::start() { Hook<IIngameCamera>::set(this); }

void IngameCamera::onDestroy() { Hook<IIngameCamera>::clear(this); }

void IngameCamera::lateUpdate() {
    GameController* gc = GameController::instance();
    Doll* doll = gc ? gc->currentDoll.get() : nullptr;
    wd::Transform* target = doll ? doll->TransformToFollow() : nullptr;
    if (!target) return;
    const wd::Vec3 goal(target->position().x + 4, target->position().y + 1, -10);
    const float k = 1.0f - std::exp(-6.0f * wd::Time::unscaledDeltaTime());
    transform().setPosition(snapped_ ? transform().position() + (goal - transform().position()) * k : goal);
    snapped_ = true;
}
