/*
 * Damages doll parts that strike the bed and goes on pricking those that stay. A contact's begin
 * adds the part to lying_ or raises its count, and its end lowers the count; fixedUpdate drops
 * finished entries and stabs the rest whenever stayInterval has passed. Landings and pricks both
 * go through stab, which restarts the part's timer, deals the damage and plays the sound for real
 * impacts.
 */
#include "props/Spikes.h"

#include "common/Hook.h"
#include "core/Doll.h"
#include "core/DollPart.h"
#include "core/GameLayers.h"
#include "core/Ground.h"
#include "core/IGameSounds.h"
#include "platform/base/NumberExtension.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "props/HazardLook.h"
#include "props/Projectile.h"

#include <algorithm>
#include <cmath>

// With sharpness 1.5, a part of minimum damage 5 and multiplier 1 struck at 10 units/s takes 5 +
// 10 x 1.5 = 20. Exact halves go to the even number, so 20.5 becomes 20.
int Spikes::stabDamage(const DollPart& part, float impactSpeed) const {
    const double damage = double(part.minDamage()) + double(impactSpeed) * double(sharpness) * double(part.partDamageMulti);
    return int(wd::roundHalfEven(damage));
}

// The pointer refers into lying_ and is good only until an entry is added or erased.
Spikes::Lying* Spikes::lying(DollPart* part) {
    for (Lying& l : lying_)
        if (l.part.get() == part) return &l;
    return nullptr;
}

void Spikes::onCollisionEnter(const wd::Collision& collision) {
    if (!collision.collider) return;
    DollPart* part = projectile::dollPartOf(*collision.collider);
    if (!part || !part->doll) return;
    // A part has one entry however many contacts it holds, so several contacts do not multiply the
    // pricks. The entry must exist before stab is called, which writes the landing time into it.
    if (Lying* l = lying(part)) ++l->contacts;
    else lying_.push_back({part, 1, 0});
    const wd::Vec3 at = collision.contactCount > 0 ? collision.getContact(0).point : part->transform().position();
    stab(*part, at, glm::length(collision.relativeVelocity));
}

void Spikes::onCollisionExit(const wd::Collision& collision) {
    if (!collision.collider) return;
    // The entry stays at zero until the next fixedUpdate, so a contact that begins again before
    // then reuses it and its timer.
    if (Lying* l = lying(projectile::dollPartOf(*collision.collider))) --l->contacts;
}

void Spikes::fixedUpdate() {
    // Parts gone (torn off and cleared, a new run's doll) or lifted off the points are forgotten.
    std::erase_if(lying_, [](const Lying& l) { return !l.part.get() || l.contacts <= 0; });
    // The erase has to come first, because the loop dereferences every part left in the list.
    const double now = wd::Time::time();
    for (Lying& l : lying_)
        if (now - l.lastStab >= stayInterval) stab(*l.part.get(), l.part->transform().position(), 1);
}

void Spikes::stab(DollPart& part, const wd::Vec3& at, float impactSpeed) {
    if (Lying* l = lying(&part)) l->lastStab = wd::Time::time();
    part.Damage(stabDamage(part, impactSpeed), at);
    const double now = wd::Time::time();
    // Pricks arrive with speed 1 and so are silent. The quarter-second gap is shared by the whole
    // bed, so a doll landing with many parts at once makes one sound.
    if (impactSpeed <= 1 || now - lastSound_ < 0.25) return;
    if (auto* sounds = Hook<IGameSounds>::get(); sounds && sounds->SoundOn()) {
        sounds->PlaySound(stabClip, at, 0.5f);
        lastSound_ = now;
    }
}

PropTypeInfo spikesType() {
    PropTypeInfo type;
    type.name = "Spikes";
    type.settings = {
        PropSetting::number("width", 6, 0.5, 80, false, "units along the bed of spikes"),
        PropSetting::number("spikeHeight", 1, 0.2, 4, false, "height of the points above the base plate"),
        PropSetting::number("spacing", 0.6, 0.2, 4, false, "units between two points"),
        PropSetting::number("sharpness", 1.5, 0, 20, false,
                            "damage per unit of impact speed, on top of the doll's minimum damage"),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        const float width = s.number("width"), height = s.number("spikeHeight"), spacing = s.number("spacing");
        // Heights count from the underside of the plate. With spikeHeight 1 the solid block ends
        // at 0.25 + 0.8 = 1.05 and the drawn points at 1.25, so a resting body appears slightly
        // sunk into them.
        const float plate = 0.25f;
        root.setLayer(GameLayers::Prop);
        // The points are what a falling body meets: one solid block up to their tips.
        root.addComponent<wd::BoxCollider>(wd::Vec3(width, plate + height * 0.8f, 1),
                                           wd::Vec3(0, (plate + height * 0.8f) * 0.5f, 0));
        // A doll lying on the points lies on the ground, not in the air earning air points; the
        // steel keeps its own colour.
        root.addComponent<Ground>()->isUpdateColor = false;
        auto* spikes = root.addComponent<Spikes>();
        spikes->sharpness = s.number("sharpness");
        const wd::Color steel = wd::Color::bytes(198, 204, 212);
        // Rounded to a whole number of spikes, then step is stretched or shrunk to fill the width:
        // width 1 with spacing 0.6 gives 2 spikes 0.5 apart. The minimum of 1 covers a narrow bed
        // with wide spacing, such as 0.5 with 4.
        const int count = std::max(1, int(std::lround(width / spacing)));
        const float step = width / float(count);
        for (int i = 0; i < count; ++i) {
            // Half a step in from each end: width 6 with 10 spikes runs from -2.7 to 2.7.
            const float x = -width * 0.5f + step * (float(i) + 0.5f);
            // Every other point a shade darker, so the row reads as a row of blades, not a saw edge.
            const wd::Color shade = i % 2 ? look::darker(steel, 0.12f) : steel;
            look::shape(
                root, "Spike" + std::to_string(i),
                look::outlined(wd::ShapeStyle::polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.04f, 0.5f}, {-0.04f, 0.5f}}), 0.05f),
                {step * 0.9f, height}, shade, {x, plate + height * 0.5f}, look::kBody);
            // The red tip covers the top 22 percent of the spike: centred at 0.89 of the height,
            // it runs from 0.78 to 1.
            look::shape(root, "Tip" + std::to_string(i), wd::ShapeStyle::polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}),
                        {step * 0.22f, height * 0.22f}, wd::Color::bytes(150, 28, 32), {x, plate + height * 0.89f},
                        look::kBody + 1);
        }
        look::shape(root, "Plate", look::outlined(wd::ShapeStyle::rect()), {width, plate}, wd::Color::bytes(70, 74, 84),
                    {0, plate * 0.5f}, look::kBody + 2);
    };
    return type;
}
