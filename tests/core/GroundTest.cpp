/*
 * Checks three collision behaviours: dust raised by hits on ground, a guard that returns a body
 * after it has jumped through a thin floor, and the grounded flag of a part that slides over
 * several ground pieces. Two of the tests build wd::Collision values by hand and call the handlers
 * themselves, which fixes the speeds and the order of contacts; the other two let the physics
 * steps do the work. The fixture turns gravity off, and only the last test sets it again.
 */
#include "GameFixture.h"
#include "core/DontGoThroughThings.h"
#include "core/Ground.h"
#include "core/IGameParticles.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace wdtest;

namespace {

// Installs itself as the particle hook for its own lifetime, so a local variable must exist before
// the first contact is sent. Only dust is counted; the empty overrides just complete the
// interface.
struct DustLog : IGameParticles {
    int dust = 0;
    DustLog() { Hook<IGameParticles>::set(this); }
    ~DustLog() override { Hook<IGameParticles>::clear(this); }
    void RemoveAllParticles() override {}
    void showParticle(const std::string&, const wd::Vec3&, float) override {}
    void showTearParticle(const std::string&, DollPart*, DollPart*) override {}
    void showDustParticle(const wd::Vec3&) override { ++dust; }
    void showLightning(const wd::Vec3&) override {}
};

class GroundTest : public GameFixture {
protected:
    GroundTest() { engine.emplaceSystem<wd::PhysicsWorld>().setGravity({0, 0, 0}); }
};

} // namespace

TEST_F(GroundTest, DustNeedsAMarkedBodyAndAHarderHitWhileSliding) {
    DustLog particles;
    auto* ground = wd::GameObject::create("Ground")->addComponent<Ground>();
    wd::GameObject* part = wd::GameObject::create("Part");
    auto* body = part->addComponent<wd::Rigidbody>();
    part->addComponent<DollPart>();
    wd::GameObject* rock = wd::GameObject::create("Rock");
    auto* rockBody = rock->addComponent<wd::Rigidbody>();
    driver.step(1);
    // The speed lies along x alone, so the length of relativeVelocity is exactly `speed`.
    auto hit = [&](wd::GameObject* who, wd::Rigidbody* b, float speed) {
        wd::Collision c;
        c.gameObject = who;
        c.rigidbody = b;
        c.relativeVelocity = {speed, 0, 0};
        c.contactCount = 1;
        return c;
    };
    ground->onCollisionEnter(hit(part, body, 64.9f));
    EXPECT_EQ(particles.dust, 0) << "below the impact threshold (truncated 64)";
    ground->onCollisionEnter(hit(part, body, 65));
    EXPECT_EQ(particles.dust, 1);
    // 65 was enough to raise dust on entry, and 1.25 x 65 = 81.25 lies between the 80 and 82 tried
    // here.
    ground->onCollisionStay(hit(part, body, 80));
    EXPECT_EQ(particles.dust, 1) << "sliding needs 1.25 x the threshold";
    ground->onCollisionStay(hit(part, body, 82));
    EXPECT_EQ(particles.dust, 2);
    // The rock has a body and hits far above both limits, so the missing DollPart is what keeps it
    // from raising dust.
    ground->onCollisionEnter(hit(rock, rockBody, 500));
    EXPECT_EQ(particles.dust, 2) << "only body and vehicle parts raise dust";
}

TEST_F(GroundTest, APartThatSkipsThroughThinGroundIsPutBackOnItsNearSide) {
    wd::GameObject* floor = wd::GameObject::create("Floor");
    floor->setLayer(8);
    floor->addComponent<wd::BoxCollider>(wd::Vec3(20, 0.2f, 1));
    wd::GameObject* part = wd::GameObject::create("Part");
    part->transform().setPosition({0, 5, 0});
    auto* body = part->addComponent<wd::Rigidbody>();
    part->addComponent<wd::BoxCollider>(wd::Vec3(1, 1, 1));
    auto* guard = part->addComponent<DontGoThroughThings>();
    // The mask is a set of bits, so it must hold the bit of the floor's layer, 8, for the guard to
    // look for the floor.
    guard->layerMask = wd::layerBit(8);
    driver.step(2);
    EXPECT_NEAR(guard->minimumExtent, 0.5f, 1e-4);
    body->setPosition({0, -5, 0}); // a step that carried it clean through the floor
    driver.step(1);
    EXPECT_GT(body->position().y, 0.0f) << "back above the floor";
    // The floor is 0.2 thick and centred at y 0, so its top is at 0.1; the body's centre is put
    // partialExtent above that.
    EXPECT_NEAR(body->position().y, 0.1f + guard->partialExtent, 0.05f);
}

TEST_F(GroundTest, APartSlidingFromOneGroundPieceOntoTheNextStaysGrounded) {
    auto* detector = wd::GameObject::create("Part")->addComponent<GroundDetector>();
    wd::GameObject* left = wd::GameObject::create("Left");
    left->addComponent<Ground>();
    wd::GameObject* right = wd::GameObject::create("Right");
    right->addComponent<Ground>();
    wd::GameObject* rock = wd::GameObject::create("Rock");
    auto touching = [](wd::GameObject* o) {
        wd::Collision c;
        c.gameObject = o;
        return c;
    };
    detector->onCollisionEnter(touching(left));
    detector->onCollisionEnter(touching(right)); // the edge between the two pieces
    // The left contact ends while the right one is still open, so a plain flag cleared by any exit
    // would read airborne here.
    detector->onCollisionExit(touching(left));
    EXPECT_TRUE(detector->touchGround) << "still on the right piece";
    detector->onCollisionEnter(touching(rock));
    detector->onCollisionExit(touching(rock));
    EXPECT_TRUE(detector->touchGround) << "leaving a rock is not leaving the ground";
    detector->onCollisionExit(touching(right));
    EXPECT_FALSE(detector->touchGround);
    // Ground removed during a contact reports no end: the next end of a contact forgets it.
    detector->onCollisionEnter(touching(left));
    detector->onCollisionEnter(touching(right));
    left->destroy();
    driver.step(1);
    detector->onCollisionExit(touching(right));
    EXPECT_FALSE(detector->touchGround);
}

TEST_F(GroundTest, OnRealGroundASlidingPartReadsGroundedAllTheWayAcrossTwoPieces) {
    engine.findSystem<wd::PhysicsWorld>()->setGravity({0, content::kGravity, 0});
    for (float x : {-4.0f, 4.0f}) { // two 8-unit pieces meeting at x = 0
        wd::GameObject* piece = wd::GameObject::create("Ground");
        piece->setLayer(8);
        piece->transform().setPosition({x, 0, 0});
        piece->addComponent<wd::BoxCollider>(wd::Vec3(8, 1, 1));
        piece->addComponent<Ground>();
    }
    wd::GameObject* part = wd::GameObject::create("Part");
    // The left piece spans x -8 to 0 with its top at y 0.5, so a unit box centred at y 1.0 starts
    // right on its surface.
    part->transform().setPosition({-6, 1.0f, 0});
    auto* body = part->addComponent<wd::Rigidbody>();
    // Without rotation about z the box cannot tip, and its underside stays level over the seam.
    body->setConstraints(wd::RigidbodyConstraints::FreezeRotationZ);
    part->addComponent<wd::BoxCollider>(wd::Vec3(1, 1, 1));
    auto* detector = part->addComponent<GroundDetector>();
    driver.stepUntil([&] { return detector->touchGround; }, 120);
    ASSERT_TRUE(detector->touchGround) << "landed on the left piece";
    int airborneSteps = 0;
    driver.stepUntil(
        [&] {
            // The condition also drives the slide: x speed is renewed at each check so friction
            // cannot stop the part, while y is kept so that gravity still presses it down. The
            // step limit can end the loop too, hence the position check afterwards.
            body->setVelocity({6, body->velocity().y, 0}); // sliding right along the top
            if (!detector->touchGround) ++airborneSteps;
            return body->position().x > 4;
        },
        600);
    EXPECT_GT(body->position().x, 4.0f);
    EXPECT_EQ(airborneSteps, 0) << "crossing the seam never reads as leaving the ground";
}
