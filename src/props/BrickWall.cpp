/*
 * Builds a wall out of separate brick bodies and handles them as one group. The build function
 * creates the bricks as children, and the BrickWall component gathers their bodies and records
 * their poses. Freezing, releasing and resetting then loop over that one list, with the saved
 * poses matched to it by index. Each brick also carries a BrickKnock that reacts to hard hits; the
 * bricks of a wall share one time stamp, so a collapse does not set off a burst of sounds.
 */
#include "props/BrickWall.h"

#include "common/Hook.h"
#include "core/GameLayers.h"
#include "core/IGameParticles.h"
#include "core/IGameSounds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "props/HazardLook.h"

void BrickWall::awake() {
    rigids = gameObject().getComponentsInChildren<wd::Rigidbody>(true);
    // Built-in levels never ask for the positions: the bricks' first places are their places.
    SavePosition();
}

void BrickWall::StopSimulate() {
    for (wd::Rigidbody* brick : rigids) brick->setKinematic(true);
}

void BrickWall::StartSimulate() {
    for (wd::Rigidbody* brick : rigids) brick->setKinematic(false);
}

// Clearing first lets a later call replace the old poses. Both arrays are filled in the order of
// rigids, so index i means the same brick in all three; only the angle about z is kept.
void BrickWall::SavePosition() {
    basePosition.clear();
    baseRotation.clear();
    for (wd::Rigidbody* brick : rigids) {
        basePosition.push_back(brick->transform().position());
        baseRotation.push_back(brick->transform().angleZ());
    }
}

// The double bound restores nothing if no pose was saved. Velocities are zeroed so that a released
// brick does not carry on with its old motion; the kinematic state is left as it was.
void BrickWall::ResetObject() {
    for (size_t i = 0; i < rigids.size() && i < basePosition.size(); ++i) {
        wd::Rigidbody* brick = rigids[i];
        brick->transform().setPosition(basePosition[i]);
        brick->transform().setRotation(wd::rotationZ(baseRotation[i]));
        brick->setVelocity({0, 0, 0});
        brick->setAngularVelocity({0, 0, 0});
    }
}

void BrickKnock::onCollisionEnter(const wd::Collision& collision) {
    // Light touches leave before the stamp is written, so they cannot mute a hard hit that
    // follows.
    if (glm::length(collision.relativeVelocity) < minSpeed) return;
    // A falling wall knocks many times at once: one clack for all of it. Kept by the wall, not by the
    // process, so a run played after another (a verifier plays many) sounds as it does alone.
    double& lastKnock = *this->lastKnock;
    const double now = wd::Time::time();
    // The second test covers a clock that has started over: with a last knock at 40 and now at 2,
    // the difference of -38 is below 0.15, yet the knock still sounds.
    if (now - lastKnock < 0.15 && now >= lastKnock) return;
    lastKnock = now;
    const wd::Vec3 at = collision.contactCount > 0 ? collision.getContact(0).point : transform().position();
    if (auto* sounds = Hook<IGameSounds>::get(); sounds && sounds->SoundOn()) sounds->PlaySound("brick", at, 0.5f);
    if (auto* particles = Hook<IGameParticles>::get()) particles->showParticle("bricks", at, 1);
}

PropTypeInfo brickWallType() {
    PropTypeInfo type;
    type.name = "BrickWall";
    type.editorName = "BRICK_WALL";
    type.settings = {
        PropSetting::integer("columns", 3, 1, 40, false, "bricks side by side"),
        PropSetting::integer("rows", 8, 1, 60, false, "rows of bricks, every other one offset by half a brick"),
        PropSetting::vector2("brickSize", 1.2, 0.6, "width and height of a brick in units"),
        PropSetting::number("mass", 1.5, 0.01, 1000, false, "kilograms of a brick"),
        PropSetting::color("color", "B4533A", "the bricks' colour"),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        root.setLayer(GameLayers::Prop);
        const int columns = int(s.integer("columns")), rows = int(s.integer("rows"));
        const wd::Vec2 size = s.vector2("brickSize");
        const wd::Color color = s.color("color");
        // Bricks stand on the wall's origin, centred on it; odd rows are offset and one brick shorter.
        int n = 0;
        const auto knocks = std::make_shared<double>(-1e9);
        for (int row = 0; row < rows; ++row) {
            const bool offset = row % 2 == 1;
            // Three columns give rows of 3, 2, 3 and so on; a single column keeps its one brick in
            // each row, as an empty row would leave a gap.
            const int count = offset && columns > 1 ? columns - 1 : columns;
            for (int c = 0; c < count; ++c) {
                // With a width of 1.2, three bricks sit at -1.2, 0 and 1.2 and two at -0.6 and
                // 0.6, which makes the half-brick offset.
                const float x = (float(c) - float(count - 1) * 0.5f) * size.x;
                const float y = (float(row) + 0.5f) * size.y;
                wd::GameObject* brick = wd::GameObject::create("Brick" + std::to_string(n++), &root.transform());
                brick->setLayer(GameLayers::Prop);
                brick->transform().setLocalPosition({x, y, 0});
                brick->addComponent<wd::Rigidbody>()->setMass(s.number("mass"));
                // The collider is 2% smaller than the drawn brick, so neighbours start with a
                // sliver of space between them.
                brick->addComponent<wd::BoxCollider>(wd::Vec3(size * 0.98f, 1));
                brick->addComponent<BrickKnock>()->lastKnock = knocks;
                const float shade = float((row * 7 + c * 3) % 5) * 0.04f;
                look::shapeOn(*brick, wd::ShapeStyle::rect().withOutline(0.06f, wd::Color::bytes(210, 200, 185)), size,
                              look::darker(color, shade));
            }
        }
        root.addComponent<BrickWall>();
    };
    return type;
}
