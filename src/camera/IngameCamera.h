#pragma once
#include "common/Singleton.h"
#include "core/IIngameCamera.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

class GameController;
namespace wd {
class Camera;
class Transform;
} // namespace wd

// The camera of a run. Before the run it glides between the level's overview and the prop placer
// being filled; during the run it chases the doll with a lag and widens its view the further the
// doll runs ahead. Explosions shake it; a big hit on the doll punches it (a shake and a brief zoom
// in). Steps once per physics step. It is the IIngameCamera
// provider of the gameplay scene.
class IngameCamera : public MonoSingleton<IngameCamera>, public IIngameCamera {
public:
    static constexpr float _zoom = 0.2f; // size gain per world unit of lag

    // The scene's main camera object with this component, at `position` with `orthographicSize`.
    static IngameCamera* create(wd::Vec3 position = {4, 42, -10}, float orthographicSize = 14);
    static IngameCamera* instance() { return Instance(); }

    GameController* gc = nullptr; // the scene's controller when none is wired
    float _time = 0.1f;
    wd::Transform* _transform = nullptr;
    wd::Vec3 _velocity{0, 0, 0};
    wd::Vec3 _newPosition{0, 0, 0};
    float _originOrtho = 0;
    float _newOrtho = 0;
    float _orthoVelocity = 0;
    float _shakeStrength = 0;
    bool propsView = false;
    wd::Camera* cam = nullptr;
    float CameraSmoothTime = 0.01f;
    float maxZoom = 40;
    wd::Vec3 mapViewCamPos{0, 0, -10};
    float mapViewCamSize = 40;
    bool isMapView = true;
    wd::Vec3 propViewPos{0, 0, 0};
    std::vector<wd::Vec2> placeSpots_; // the level's prop places, until its overview arrives

    void Shake(float duration, float strength) override;
    void Punch() override;
    // The punch: this much closer at its height, easing back out over `punchSeconds` of game time.
    float punchZoom = 0.14f;
    float punchSeconds = 0.35f;
    float punchShake = 0.35f;
    float punch() const { return punch_; } // 1 as it lands, 0 once it has eased out
    void ChooseProp(const wd::Vec3& propPos);

    void setPropsView(bool on) override { propsView = on; }
    void setMapView(bool on) override { isMapView = on; }
    void addPropPlacer(wd::Transform* placer) override;
    // The level's overview, framed so that its prop places show (see framedForProps); it closes
    // the level's list of places.
    void setOverview(const wd::Vec3& position, float size) override;
    void ChooseProp(wd::Transform* placer) override;
    void DonePlaceProp() override { isMapView = true; }

    // While the player places props the bars cover the top of the screen and the launch panel its
    // bottom: the lowest place may sit at most `kPlacesBelowCentre` of the half-height below the
    // centre, the highest at most `kPlacesAboveCentre` above it. The overview moves down (or up),
    // and widens only when the places span more than that band, as little as it must.
    static constexpr float kPlacesBelowCentre = 0.4f;
    static constexpr float kPlacesAboveCentre = 0.6f;
    struct Overview {
        wd::Vec3 position;
        float halfHeight;
    };
    static Overview framedForProps(Overview given, const std::vector<wd::Vec2>& places);

    void start() override;
    void onDestroy() override;
    void fixedUpdate() override;

protected:
    void onAwake() override;

private:
    struct LiveShake {
        uint64_t id;
        float strength;
    };
    wd::Routine shakeFor(uint64_t id, float duration);
    void refreshShake();
    void stepPropsView(float dt);
    void stepFollow(float dt);

    std::vector<LiveShake> shakes_;
    uint64_t nextShake_ = 1;
    float punch_ = 0;
    float followOrtho_ = -1; // the follow view's size without the punch (unset: the camera's own)
};
