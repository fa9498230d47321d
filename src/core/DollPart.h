#pragma once
#include "core/GroundDetector.h"
#include "platform/base/Event.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"

#include <string>
#include <vector>

class Doll;
namespace wd {
class AudioSource;
class Collider;
class HingeJoint;
class Rigidbody;
class SpriteRenderer;
} // namespace wd

// A body part of the doll: turns contacts into damage, breaks its bone above the doll's
// threshold, and tells when its joint was torn off. Also a ground detector.
class DollPart : public GroundDetector, public ICanShowDust {
public:
    float partDamageMulti = 1;
    std::vector<wd::SpriteRenderer*> listSprite;
    // Clothes drawn over the skin ("...Cloth" children of the part's sprites): they keep their own
    // colours and flash with the hit like the skin.
    std::vector<wd::SpriteRenderer*> listClothSprite;
    wd::Ref<wd::GameObject> boneSpite;
    wd::Ref<wd::HingeJoint> partHingeJoint;
    Doll* doll = nullptr;
    wd::Rigidbody* rigidbody = nullptr;
    float boneShowTime = 0.5f;
    float hitTime = 2;
    wd::Color hitColor = wd::Color::bytes(171, 34, 39, 255);
    wd::Color baseColor;
    float lerping = 0;
    bool teared = true;
    wd::Ref<DollPart> connected;
    wd::Event<int, DollPart*> OnHit;
    wd::Event<int, DollPart*> OnBoneBreak;
    wd::Event<DollPart*> OnTear;
    float pitch = 1; // of the hit and bone-break sounds
    wd::AudioSource* hitAudio = nullptr;
    wd::AudioSource* boneBreakAudio = nullptr;
    wd::Vec3 jointAnchor{0, 0, 0}; // where its joint holds it, in its own space: the stump's end

    int minDamage() const;
    const std::string& name() const;

    void setPart(Doll* owner, float multi, const wd::Color& color, int orderInLayer, float jointBreakForce);
    void Damage(int damage, const wd::Vec3& position);
    void showHit();
    void showBone();
    void SetSpring(float springForce, float damper, float angle);
    void SetSpring(float springForce, float damper);
    void IgnoreCollider(wd::Collider& collider);
    void ChangePitch(float pitch);
    // The hit and bone-break sounds: the audio sources of children 0 and 1 of `audioComponent`.
    void setAudioComponent(wd::GameObject& audioComponent);
    bool isTorn() const;

    void awake() override;
    void update() override;
    void onCollisionEnter(const wd::Collision& collision) override;

private:
    wd::Routine boneDisplay();
    // 0: the part's own colours; 1: the hit colour.
    void flash(float amount);
    std::vector<wd::Color> clothColors_;
    wd::RoutineHandle boneRoutine_ = 0;
};
