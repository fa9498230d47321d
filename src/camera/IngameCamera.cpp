/*
 * Moves the game camera once per physics step, either easing towards a chosen prop or overview, or
 * following the doll. While following, the view widens the further the camera lags behind, and
 * shakes and punches are laid over that. Shakes are timed by routines that only add to and remove
 * from a list, while the step reads the resulting strength. Prop places have to be added before
 * the overview is set, because setting it uses them up.
 */
#include "camera/IngameCamera.h"

#include "common/Hook.h"
#include <algorithm>
#include "core/Doll.h"
#include "core/GameController.h"
#include "platform/base/Random.h"
#include "progression/PlayerPersistentData.h"
#include "platform/base/SmoothDamp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

#include <algorithm>

namespace {
// The shake draws from its own numbers, so a shaking view never changes how a run plays out.
wd::RandomSource& shakeRandom() {
    // A fixed seed gives the same sequence in each process, and the one source is shared by all
    // callers.
    static wd::RandomSource random(0x5ea4e);
    return random;
}
} // namespace

IngameCamera* IngameCamera::create(wd::Vec3 position, float orthographicSize) {
    wd::GameObject* cameraObject = wd::GameObject::create("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform().setPosition(position);
    // The camera and its size come before the IngameCamera component, whose onAwake takes that
    // size as the base for its follow zoom.
    cameraObject->addComponent<wd::Camera>()->orthographicSize = orthographicSize;
    return cameraObject->addComponent<IngameCamera>();
}

void IngameCamera::onAwake() {
    propsView = false;
    _transform = &transform();
    cam = getComponent<wd::Camera>();
    _originOrtho = cam ? cam->orthographicSize : 0;
    _newOrtho = _originOrtho;
}

void IngameCamera::start() { Hook<IIngameCamera>::set(this); }

void IngameCamera::onDestroy() {
    Hook<IIngameCamera>::clear(this);
    MonoSingleton<IngameCamera>::onDestroy();
}

void IngameCamera::ChooseProp(const wd::Vec3& propPos) {
    // Leaves the map view for the prop, but shows only while `propsView` is on, which this does
    // not switch.
    isMapView = false;
    propViewPos = propPos;
}

void IngameCamera::ChooseProp(wd::Transform* placer) {
    if (placer) ChooseProp(placer->position());
}

// Each shake runs its own course and the strongest live one sets the amplitude, so a short shake
// that ends first never cuts a longer one short.
void IngameCamera::Shake(float duration, float strength) {
    // The id lets the routine remove exactly its own entry, even when two shakes have the same
    // strength.
    const uint64_t id = nextShake_++;
    shakes_.push_back({id, strength});
    refreshShake();
    startRoutine(shakeFor(id, duration));
}

void IngameCamera::Punch() {
    if (!PlayerPersistentData::punchOn()) return;
    punch_ = 1;
    Shake(punchSeconds * 0.6f, punchShake);
}

wd::Routine IngameCamera::shakeFor(uint64_t id, float duration) {
    co_await wd::seconds(duration);
    std::erase_if(shakes_, [id](const LiveShake& s) { return s.id == id; });
    // The strength falls to the strongest shake left: with 0.5 for one second and 0.2 for three,
    // it drops to 0.2 after the first second and to 0 after the third.
    refreshShake();
}

void IngameCamera::refreshShake() {
    _shakeStrength = 0;
    for (const LiveShake& s : shakes_) _shakeStrength = std::max(_shakeStrength, s.strength);
}

void IngameCamera::addPropPlacer(wd::Transform* placer) {
    if (placer) placeSpots_.emplace_back(placer->position());
}

void IngameCamera::setOverview(const wd::Vec3& position, float size) {
    const Overview framed = framedForProps({position, size}, placeSpots_);
    // Emptied so that the next overview is framed only by places added after this one.
    placeSpots_.clear();
    mapViewCamPos = framed.position;
    mapViewCamSize = framed.halfHeight;
}

IngameCamera::Overview IngameCamera::framedForProps(Overview given, const std::vector<wd::Vec2>& places) {
    // With no places, or a size that is not positive (NaN included), the given framing is kept.
    if (places.empty() || !(given.halfHeight > 0)) return given;
    float low = places.front().y, high = low;
    for (const wd::Vec2& p : places) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    Overview framed = given;
    // The view only ever grows, to where the spread of places fits between the two margins. If the
    // two constants added up to 1.5, places 120 apart would need a half height of at least 80.
    framed.halfHeight = std::max(given.halfHeight, (high - low) / (kPlacesBelowCentre + kPlacesAboveCentre));
    // Lowers the centre until the lowest place fits, then the next line raises it if the highest
    // does not. The size chosen above leaves room for both, so the raise cannot push the lowest
    // place out again.
    framed.position.y = std::min(framed.position.y, low + kPlacesBelowCentre * framed.halfHeight);
    framed.position.y = std::max(framed.position.y, high - kPlacesAboveCentre * framed.halfHeight);
    return framed;
}

void IngameCamera::fixedUpdate() {
    if (!cam || !_transform) return;
    const float dt = wd::Time::fixedDeltaTime();
    if (propsView) stepPropsView(dt);
    else stepFollow(dt);
}

void IngameCamera::stepPropsView(float dt) {
    const wd::Vec3 targetPos = isMapView ? mapViewCamPos : wd::Vec3(propViewPos.x, propViewPos.y - 10, 0);
    const float targetSize = isMapView ? mapViewCamSize : 50;
    // A time scale of 0.5 halves the smoothing time, so each step covers more of the way.
    const float smoothTime = CameraSmoothTime * wd::Time::timeScale();
    // Marks the follow size as unset, so that following later starts from the size this view left
    // and does not jump.
    followOrtho_ = -1;
    // The velocities start at zero in each step, so no momentum carries over, even when the target
    // changes.
    float sizeVelocity = 0;
    cam->orthographicSize = wd::smoothDamp(cam->orthographicSize, targetSize, sizeVelocity, smoothTime, dt, 1000);
    wd::Vec3 velocity(0, 0, 0);
    _transform->setPosition(
        wd::smoothDamp(_transform->position(), wd::Vec3(targetPos.x, targetPos.y, -10), velocity, smoothTime, dt, 1000));
}

void IngameCamera::stepFollow(float dt) {
    GameController* controller = gc ? gc : GameController::instance();
    Doll* doll = controller ? controller->currentDoll.get() : nullptr;
    wd::Transform* target = doll ? doll->TransformToFollow() : nullptr;
    // Without a doll to follow the whole step is skipped, so a punch does not fade until there is
    // one.
    if (!target) return;
    const wd::Vec3 goal = target->position();
    const wd::Vec3 current = _transform->position();
    _newPosition = wd::smoothDamp(current, goal, _velocity, _time, dt);
    _newPosition.z = current.z; // the camera never changes depth
    if (_shakeStrength > 0 && wd::Time::timeScale() > 0) {
        // The offset becomes part of the camera's position, and the next step's smoothing starts
        // from there and pulls it back towards the goal.
        _newPosition.x += shakeRandom().range(-_shakeStrength, _shakeStrength);
        _newPosition.y += shakeRandom().range(-_shakeStrength, _shakeStrength);
    }
    _transform->setPosition(_newPosition);
    const float lag = glm::length(wd::Vec2(_newPosition) - wd::Vec2(goal));
    // With an original size of 100 and no lag the target is 70; a lag that makes `lag * _zoom` 0.5
    // raises it to 105, if `maxZoom` allows.
    _newOrtho = std::clamp(0.7f * _originOrtho * (1 + lag * _zoom), 0.0f, maxZoom);
    if (followOrtho_ < 0) followOrtho_ = cam->orthographicSize;
    followOrtho_ = wd::smoothDamp(followOrtho_, _newOrtho, _orthoVelocity, _time, dt);
    // The punch lands at once and eases out (quadratically: most of the way back in half its time).
    punch_ = std::max(0.0f, punch_ - dt / std::max(0.01f, punchSeconds));
    // The punch is applied to the result and not to `followOrtho_`, so the smoothing never sees
    // it. At `punch_` 0.5 a quarter of `punchZoom` is left.
    cam->orthographicSize = followOrtho_ * (1 - punchZoom * punch_ * punch_);
}
