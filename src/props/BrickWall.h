#pragma once
#include "core/IStaticObject.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "props/PropRegistry.h"

#include <memory>
#include <vector>

namespace wd {
class Rigidbody;
}

// A wall of loose bricks: held still until the launch, scattered by whatever crashes into it
// during the run, and stacked up again at every reset.
class BrickWall : public wd::Component, public IStaticObject {
public:
    std::vector<wd::Rigidbody*> rigids;
    std::vector<wd::Vec3> basePosition;
    std::vector<float> baseRotation;

    void StopSimulate() override;
    void StartSimulate() override;
    void SavePosition() override;
    void ResetObject() override;

    void awake() override;
};

// A brick's knock: a hard hit clacks and throws brick dust.
class BrickKnock : public wd::Component {
public:
    float minSpeed = 8;
    // When a brick of the same wall last knocked (game seconds): the bricks of one wall share it.
    std::shared_ptr<double> lastKnock = std::make_shared<double>(-1e9);
    void onCollisionEnter(const wd::Collision& collision) override;
};

PropTypeInfo brickWallType();
