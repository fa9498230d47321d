/*
 * Checks overlap, first-overlap and ray queries against one row of four shapes set three units
 * apart on the x axis. SetUp builds the row afresh for each test, so a test may move, turn or
 * relayer a shape without affecting the others. Results are compared by object name through the
 * names helpers. The expected lists and distances follow from the positions and sizes in SetUp, so
 * changing a shape there means working them out again.
 */
#include "PhysicsFixture.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PolygonCollider.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace wd;
using namespace wd::test;

namespace {

class Queries : public PhysicsTest {
protected:
    // Fixed shapes along the x axis: a box at 0 (layer 0), a circle at 3 (layer 4), a trigger
    // capsule at 6 (layer 5), a polygon at 9 (layer 4).
    void SetUp() override {
        // On the axis the box spans -0.5 to 0.5, the circle 2.5 to 3.5 and the capsule 5.5 to 6.5;
        // the capsule reaches up to y = 1 and the wedge's tip to y = 0.5.
        place("Box", 0, 0)->addComponent<BoxCollider>(Vec3(1));
        place("Circle", 3, 4)->addComponent<CircleCollider>(0.5f);
        place("Zone", 6, 5)->addComponent<CapsuleCollider>(0.5f, 2.0f)->setTrigger(true);
        place("Wedge", 9, 4)->addComponent<PolygonCollider>(std::vector<Vec2>{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}});
        steps(1);
    }
    GameObject* place(const std::string& name, float x, int layer) {
        GameObject* g = GameObject::create(name);
        g->transform().setPosition(Vec3(x, 0, 0));
        g->setLayer(layer);
        return g;
    }
    static std::vector<std::string> names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject().name());
        // Sorted, so that overlap tests do not depend on the order in which colliders are found.
        // The ray version below keeps its order, because the order of hits along the ray is part
        // of what is tested.
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> names(const std::vector<RaycastHit>& hs) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hs) out.push_back(h.collider->gameObject().name());
        return out;
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(Queries, CircleOverlapsFilterByLayerAndTriggers) {
    struct Case {
        Vec3 center;
        float radius;
        LayerMask mask;
        QueryTriggers triggers;
        Names expected;
    };
    // From x = 1.5 the box and the circle are each 1.0 away, so radius 1.1 takes both and 0.9
    // neither. From 4.5 the circle and the capsule are also 1.0 away. The point (6, 0.9) is 0.4
    // from the centre of the capsule's upper cap, whose radius is 0.5. At (9, 0.6) a radius of
    // 0.05 ends 0.05 above the wedge.
    const Case cases[] = {
        {Vec3(1.5f, 0, 0), 1.1f, kAllLayers, QueryTriggers::Collide, {"Box", "Circle"}},
        {Vec3(1.5f, 0, 0), 0.9f, kAllLayers, QueryTriggers::Collide, {}},
        {Vec3(1.5f, 0, 0), 1.1f, layerBit(4), QueryTriggers::Collide, {"Circle"}},
        {Vec3(4.5f, 0, 0), 1.2f, kAllLayers, QueryTriggers::Collide, {"Circle", "Zone"}},
        {Vec3(4.5f, 0, 0), 1.2f, kAllLayers, QueryTriggers::Ignore, {"Circle"}},
        {Vec3(4.5f, 0, 0), 100, ~layerBit(4), QueryTriggers::Collide, {"Box", "Zone"}},
        {Vec3(6, 0.9f, 0), 0.05f, kAllLayers, QueryTriggers::Collide, {"Zone"}}, // inside the capsule's cap
        {Vec3(9, 0.6f, 0), 0.05f, kAllLayers, QueryTriggers::Collide, {}},       // above the wedge's tip
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(physics.overlapCircle(c.center, c.radius, c.mask, c.triggers)), c.expected)
            << "at " << c.center.x << "," << c.center.y << " r " << c.radius;
    EXPECT_EQ(names(Physics::overlapSphere(Vec3(0), 0.6f)), Names{"Box"});
}

TEST_F(Queries, FirstOverlapStopsAtTheFirstColliderTaken) {
    const Vec3 middle(4.5f, 0, 0);
    const std::vector<Collider*> all = physics.overlapCircle(middle, 100);
    ASSERT_EQ(all.size(), 4u);
    // Counts the calls to the predicate: going on after the second collider was taken would leave
    // more than 2.
    int asked = 0;
    // The first taken in overlapCircle's order, asking no further.
    Collider* second = physics.firstOverlap(middle, 100, [&](Collider&) { return ++asked == 2; });
    EXPECT_EQ(second, all[1]);
    EXPECT_EQ(asked, 2);
    // Circle and Zone are both in reach, so the predicate has to turn Circle down if it comes
    // first. Finding Zone also shows that triggers count by default.
    EXPECT_EQ(
        physics.firstOverlap(middle, 1.2f, [](Collider& c) { return c.gameObject().name() == "Zone"; })->gameObject().name(),
        "Zone");
    // Filters as overlapCircle does, and null when none is taken or the circle is bad.
    EXPECT_EQ(physics
                  .firstOverlap(
                      middle, 1.2f, [](Collider&) { return true; }, kAllLayers, QueryTriggers::Ignore)
                  ->gameObject()
                  .name(),
              "Circle");
    // The predicate would accept Box, but the mask leaves only layer 4 and Box is on layer 0.
    EXPECT_EQ(physics.firstOverlap(
                  middle, 100, [](Collider& c) { return c.gameObject().name() == "Box"; }, layerBit(4)),
              nullptr);
    EXPECT_EQ(Physics::firstOverlap(middle, -1, [](Collider&) { return true; }), nullptr);
}

TEST_F(Queries, RayCastsFindTheFirstAndAllHits) {
    RaycastHit hit;
    // The box's near face is at -0.5, which is 4.5 from the start, and its normal points back
    // towards the ray's origin.
    ASSERT_TRUE(physics.raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Box");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);

    // The direction has length 2, yet the hits are the same as for a unit vector. The list must
    // run from near to far.
    EXPECT_EQ(names(physics.raycastAll(Vec3(-5, 0, 0), Vec3(2, 0, 0))), (Names{"Box", "Circle", "Zone", "Wedge"}));
    // The ray ends at x = 3, past the circle's edge at 2.5 and short of the capsule at 5.5.
    EXPECT_EQ(names(physics.raycastAll(Vec3(-5, 0, 0), Vec3(1, 0, 0), 8.0f)), (Names{"Box", "Circle"}))
        << "the length cuts it short";
    EXPECT_EQ(names(physics.raycastAll(Vec3(-5, 0, 0), Vec3(1, 0, 0), kInfinity, layerBit(4))), (Names{"Circle", "Wedge"}));
    EXPECT_EQ(names(physics.raycastAll(Vec3(-5, 0, 0), Vec3(1, 0, 0), kInfinity, kAllLayers, QueryTriggers::Ignore)),
              (Names{"Box", "Circle", "Wedge"}));
    // Coming from the right, the ray would meet the wedge first, but the mask removes layer 4 and
    // so leaves the capsule.
    ASSERT_TRUE(physics.raycast(Vec3(20, 0, 0), Vec3(-1, 0, 0), hit, 100, ~layerBit(4)));
    EXPECT_EQ(hit.collider->gameObject().name(), "Zone");
    // Ends at -0.6, just 0.1 short of the box.
    EXPECT_FALSE(physics.raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0), 4.4f)) << "too short";
    EXPECT_FALSE(physics.raycast(Vec3(0, 0, 0), Vec3(0, 1, 0), 10)) << "starts inside the box";
    EXPECT_FALSE(physics.raycast(Vec3(-5, 0, 0), Vec3(0, 0, 0), 10)) << "no direction";
    // A projectile's look-ahead in deep slow motion at a high frame rate: shorter than a float step
    // at its origin, it ends where it starts and meets nothing.
    EXPECT_FALSE(physics.raycast(Vec3(-300, 0, 0), Vec3(1, 0, 0), 1e-6f)) << "too short to leave its origin";
}

TEST_F(Queries, LayerTwoIsLeftOutOfDefaultRays) {
    GameObject::find("Box")->setLayer(kIgnoreRaycastLayer);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Circle");
    // Passing kAllLayers replaces the default mask, so the box is hit again although its layer has
    // not changed.
    EXPECT_TRUE(physics.raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0), hit, kInfinity, kAllLayers));
    EXPECT_EQ(hit.collider->gameObject().name(), "Box");
}

TEST_F(Queries, BoundsFollowScaleAndRotation) {
    GameObject* box = GameObject::find("Box");
    // Half sizes become 2 by 1, and the quarter turn swaps them to 1 by 2. The z scale of 1 would
    // give 0.5, but the expected depth is 1, matching the narrower side.
    box->transform().setLocalScale(Vec3(4, 2, 1));
    box->transform().setAngleZ(90);
    steps(1);
    Bounds b = box->getComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(b.extents.x, 1.0f, 0.02f);
    EXPECT_NEAR(b.extents.y, 2.0f, 0.02f);
    EXPECT_NEAR(b.extents.z, 1.0f, 0.02f) << "as thick as it is narrow";
    // The ray reaches y = -1.9, just past the turned box's lower end at -2. Unturned, that end
    // would be at -1 and out of reach.
    EXPECT_TRUE(physics.raycast(Vec3(0, -5, 0), Vec3(0, 1, 0), 3.1f)) << "the long side now stands upright";
    // The nearest face is at x = 1 after the turn; it would be at 2 without it.
    Vec3 p = box->getComponent<BoxCollider>()->closestPoint(Vec3(5, 0, 0));
    EXPECT_NEAR(p.x, 1.0f, 0.02f);
}
