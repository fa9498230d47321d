/*
 * Checks which contact and trigger callbacks objects receive, how often, and what the Collision
 * they get says. Each test builds a small scene through the PhysicsTest fixture, attaches listener
 * components, advances the world with steps, and then reads the listeners' logs and the objects'
 * positions. Callbacks run while the world steps, so a move, a velocity or a layer set by a test
 * shows in the logs only after further steps. The speeds and distances noted in the tests give
 * 0.02 seconds a step, which is what the step counts are based on.
 */
#include "PhysicsFixture.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace wd;
using namespace wd::test;

namespace {

// Records every physics callback its object hears.
class Recorder : public Component {
public:
    void onCollisionEnter(const Collision& c) override { note("enter", c); }
    void onCollisionStay(const Collision& c) override { note("stay", c); }
    void onCollisionExit(const Collision& c) override { note("exit", c); }
    void onTriggerEnter(Collider& c) override { log.push_back("tenter " + c.gameObject().name()); }
    void onTriggerStay(Collider& c) override { log.push_back("tstay " + c.gameObject().name()); }
    void onTriggerExit(Collider& c) override { log.push_back("texit " + c.gameObject().name()); }

    // Counts the entries that begin with the word and a space. Matching at position 0 keeps
    // "enter" from also counting "tenter Ground".
    int count(const std::string& what) const {
        int n = 0;
        for (auto& l : log) n += l.rfind(what + " ", 0) == 0;
        return n;
    }
    std::vector<std::string> log;
    // Copies of the collisions passed to onCollisionEnter, kept for checks after the steps. The
    // object pointers inside are not owned, so they may be followed only while those objects live.
    std::vector<Collision> enters;

private:
    void note(const char* what, const Collision& c) {
        log.push_back(std::string(what) + " " + c.gameObject->name());
        // The comparison goes through std::string because comparing two char pointers would
        // compare addresses, not text.
        if (std::string(what) == "enter") enters.push_back(c);
    }
};

// Tracks the body's velocity at the end of every step.
class VelocityProbe : public Component {
public:
    // Saves the velocity ahead of a possible impact. By the time onCollisionEnter runs, the
    // contact may already have changed the body's velocity, so atImpact takes this saved value
    // instead. The object must have a Rigidbody, as the pointer is not checked.
    void fixedUpdate() override { last = getComponent<Rigidbody>()->velocity(); }
    void onCollisionEnter(const Collision&) override { atImpact = last; }
    Vec3 last{0}, atImpact{0};
};

using Contacts = PhysicsTest;

} // namespace

TEST_F(Contacts, ImpactReportsTheSpeedOfTheFall) {
    ground(0);
    const float h = 20; // the ball's lowest point falls 20 units
    // The centre starts one radius above h, so the lowest point is at 20. The fall takes about
    // 2.02 seconds, or 101 steps, which leaves some 49 of the 150 for resting on the ground and
    // falling asleep.
    GameObject* b = ball("Ball", Vec3(0, h + 0.5f, 0), 0.5f, 3);
    auto* rec = b->addComponent<Recorder>();
    auto* probe = b->addComponent<VelocityProbe>();
    steps(150);
    ASSERT_EQ(rec->enters.size(), 1u);
    const Collision& c = rec->enters[0];
    const float expected = std::sqrt(2 * 9.81f * h); // about 19.8 units / s
    // The 3 percent is about 0.6 units / s, room for the 0.2 that gravity adds in a single step.
    EXPECT_NEAR(glm::length(c.relativeVelocity), expected, expected * 0.03f);
    EXPECT_NEAR(c.relativeVelocity.y, -probe->atImpact.y, 0.5f) << "the ground's view: it comes up at the ball";
    EXPECT_GT(c.relativeVelocity.y, 0);
    EXPECT_EQ(c.gameObject->name(), "Ground");
    // The ground has a collider but no body, so the rigidbody is null; the kinematic floor in the
    // next test shows the other case.
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GE(c.contactCount, 1);
    EXPECT_NEAR(c.getContact(0).point.y, 0.0f, 0.1f);
    EXPECT_NEAR(c.getContact(0).point.x, 0.0f, 0.1f);
    EXPECT_NEAR(c.getContact(0).normal.y, 1.0f, 1e-3f) << "pushes the ball up";
    // Stopping a mass of 3 at 19.8 units / s takes an impulse of about 59; half of that, about 30,
    // is the least accepted here.
    EXPECT_GT(c.impulse.y, 0.5f * 3 * expected) << "the impulse stops the ball";
    EXPECT_GT(rec->count("stay"), 5);
    EXPECT_EQ(rec->count("exit"), 0);
    // Once the ball sleeps the resting contact stops reporting.
    ASSERT_TRUE(b->getComponent<Rigidbody>()->isSleeping());
    int stays = rec->count("stay");
    steps(10);
    EXPECT_EQ(rec->count("stay"), stays);
}

TEST_F(Contacts, BothSidesHearTheContactAndItsEnd) {
    GameObject* floor = box("Floor", Vec3(0, 0, 0), Vec3(10, 1, 1));
    floor->getComponent<Rigidbody>()->setKinematic(true);
    auto* floorRec = floor->addComponent<Recorder>();
    GameObject* b = box("Crate", Vec3(0, 1.6f, 0));
    auto* crateRec = b->addComponent<Recorder>();
    steps(20);
    EXPECT_EQ(floorRec->count("enter"), 1);
    EXPECT_EQ(crateRec->count("enter"), 1);
    ASSERT_FALSE(floorRec->enters.empty());
    // The normal is given from the listener's side: it pushes the floor down, where the ball of
    // the test above got +1 from the ground.
    EXPECT_NEAR(floorRec->enters[0].getContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(floorRec->enters[0].rigidbody, b->getComponent<Rigidbody>());
    // At 20 units / s the crate rises nearly 2 units in the 5 steps, well clear of the floor, so
    // the contact ends once for each side.
    b->getComponent<Rigidbody>()->setVelocity(Vec3(0, 20, 0));
    steps(5);
    EXPECT_EQ(floorRec->count("exit"), 1);
    EXPECT_EQ(crateRec->count("exit"), 1);
}

TEST_F(Contacts, CollidersOnChildrenReportToTheirObjectAndTheBody) {
    ground(0);
    GameObject* root = GameObject::create("Rig");
    root->transform().setPosition(Vec3(0, 2, 0));
    // The body sits on the root while the only collider is on the child, so a contact has to be
    // passed to both objects.
    root->addComponent<Rigidbody>();
    auto* rootRec = root->addComponent<Recorder>();
    GameObject* foot = GameObject::create("Foot", &root->transform());
    foot->transform().setLocalPosition(Vec3(0, -1, 0));
    foot->addComponent<BoxCollider>(Vec3(0.5f));
    auto* footRec = foot->addComponent<Recorder>();
    steps(50);
    EXPECT_EQ(footRec->count("enter"), 1);
    EXPECT_EQ(rootRec->count("enter"), 1);
    // Half the height of the 0.5 box: the foot rests on the ground, carried there by the body of
    // its parent.
    EXPECT_NEAR(foot->transform().position().y, 0.25f, 0.05f);
}

TEST_F(Contacts, TriggersReportEnterStayAndExit) {
    GameObject* zone = GameObject::create("Zone");
    zone->transform().setPosition(Vec3(0, 5, 0));
    zone->addComponent<BoxCollider>(Vec3(2, 2, 1))->setTrigger(true);
    auto* zoneRec = zone->addComponent<Recorder>();
    GameObject* b = ball("Ball", Vec3(0, 8, 0), 0.25f);
    auto* ballRec = b->addComponent<Recorder>();
    // The zone spans y 4 to 6. In 60 steps the ball falls about 7 units, from 8 to near 1, so it
    // enters and also leaves within the run.
    steps(60);
    EXPECT_EQ(zoneRec->count("tenter"), 1);
    EXPECT_EQ(ballRec->count("tenter"), 1);
    EXPECT_GT(zoneRec->count("tstay"), 0);
    EXPECT_EQ(zoneRec->count("texit"), 1);
    EXPECT_EQ(zoneRec->count("enter"), 0) << "triggers never collide";
    EXPECT_LT(b->transform().position().y, 3.0f) << "the ball fell through";
}

TEST_F(Contacts, KinematicBodiesMeetStaticTriggers) {
    GameObject* zone = GameObject::create("Zone");
    // The zone has no Rigidbody and the part's body is kinematic. Box2D makes no contact unless
    // one of the two bodies is dynamic, so this pair has to be found outside its contact list.
    zone->addComponent<BoxCollider>(Vec3(2, 2, 1))->setTrigger(true);
    auto* zoneRec = zone->addComponent<Recorder>();
    GameObject* part = box("Part", Vec3(-5, 0, 0), Vec3(0.5f));
    part->getComponent<Rigidbody>()->setKinematic(true);
    auto* partRec = part->addComponent<Recorder>();
    // These steps run with the part still outside, so that the move below is a real change from
    // apart to overlapping.
    steps(2);
    part->transform().setPosition(Vec3(0, 0, 0)); // posed into the zone by its animation
    steps(2);
    EXPECT_EQ(zoneRec->count("tenter"), 1);
    EXPECT_EQ(partRec->count("tenter"), 1);
    // Of the two steps after the move, the first reports the enter and the second the stay, which
    // makes exactly one stay.
    EXPECT_EQ(zoneRec->count("tstay"), 1);
    part->transform().setPosition(Vec3(5, 0, 0));
    steps(1);
    EXPECT_EQ(zoneRec->count("texit"), 1);
    // A kinematic trigger (a flying arrow) meets fixed ground too.
    GameObject* arrow = GameObject::create("Arrow");
    arrow->transform().setPosition(Vec3(0, 10, 0));
    arrow->addComponent<BoxCollider>(Vec3(1, 0.1f, 1))->setTrigger(true);
    arrow->addComponent<Rigidbody>()->setKinematic(true);
    auto* arrowRec = arrow->addComponent<Recorder>();
    ground(-3);
    steps(1);
    EXPECT_EQ(arrowRec->count("tenter"), 0);
    arrow->transform().setPosition(Vec3(0, -3, 0));
    steps(1);
    // A single entry also shows that the step reporting an enter doesn't add a stay for the same
    // pair.
    ASSERT_EQ(arrowRec->log.size(), 1u);
    EXPECT_EQ(arrowRec->log[0], "tenter Ground");
}

TEST_F(Contacts, AZoneHearsOnlyItsContactLayers) {
    GameObject* zone = GameObject::create("Zone");
    auto* zoneCol = zone->addComponent<BoxCollider>(Vec3(4, 2, 1));
    zoneCol->setTrigger(true);
    zoneCol->setContactLayers(layerBit(9));
    auto* zoneRec = zone->addComponent<Recorder>();
    // Falling bodies (Box2D's contacts) and posed kinematic ones (the layer's own search), one of
    // each on the zone's layer and one on another.
    GameObject* wanted = ball("Wanted", Vec3(-1.5f, 3, 0), 0.25f);
    wanted->setLayer(9);
    GameObject* other = ball("Other", Vec3(1.5f, 3, 0), 0.25f);
    other->setLayer(4);
    GameObject* posedWanted = box("PosedWanted", Vec3(-5, 0, 0), Vec3(0.5f));
    posedWanted->setLayer(9);
    GameObject* posedOther = box("PosedOther", Vec3(5, 0, 0), Vec3(0.5f));
    posedOther->setLayer(4);
    auto* otherRec = other->addComponent<Recorder>();
    for (GameObject* g : {posedWanted, posedOther}) g->getComponent<Rigidbody>()->setKinematic(true);
    steps(2);
    posedWanted->transform().setPosition(Vec3(-0.5f, 0, 0));
    posedOther->transform().setPosition(Vec3(0.5f, 0, 0));
    // The balls fall about 3.5 units over the 42 steps, from y 3 to near -0.5. They reach the
    // zone, which spans -1 to 1, and are still inside at the end.
    steps(40);
    std::vector<std::string> entered;
    for (auto& l : zoneRec->log)
        if (l.rfind("tenter ", 0) == 0) entered.push_back(l.substr(7));
    // Sorting makes the check independent of which of the two paths reported first.
    std::sort(entered.begin(), entered.end());
    EXPECT_EQ(entered, (std::vector<std::string>{"PosedWanted", "Wanted"}));
    EXPECT_TRUE(otherRec->log.empty()) << "neither side hears a pair left out";
    // Widening the layers takes effect for what is already inside.
    zoneCol->setContactLayers(kAllLayers);
    steps(1);
    EXPECT_EQ(std::count(zoneRec->log.begin(), zoneRec->log.end(), "tenter PosedOther"), 1);
}

TEST_F(Contacts, IgnoredPairsPassThroughEachOther) {
    GameObject* shelf = GameObject::create("Shelf");
    shelf->transform().setPosition(Vec3(0, 2, 0));
    auto* shelfCol = shelf->addComponent<BoxCollider>(Vec3(4, 0.2f, 1));
    ground(0);
    GameObject* a = box("Ignored", Vec3(-1, 4, 0), Vec3(0.5f));
    GameObject* b = box("Kept", Vec3(1, 4, 0), Vec3(0.5f));
    physics.ignoreCollision(*a->getComponent<BoxCollider>(), *shelfCol);
    // The colliders are passed in the opposite order to the call above, which shows that ignoring
    // a pair works both ways.
    EXPECT_TRUE(physics.isIgnoring(*shelfCol, *a->getComponent<BoxCollider>()));
    auto* rec = a->addComponent<Recorder>();
    steps(100);
    EXPECT_NEAR(a->transform().position().y, 0.25f, 0.05f) << "fell through the shelf onto the ground";
    // The shelf's top is at 2.1, and half the box's height of 0.5 brings its centre to 2.35.
    EXPECT_NEAR(b->transform().position().y, 2.35f, 0.05f) << "rests on the shelf";
    EXPECT_EQ(std::count(rec->log.begin(), rec->log.end(), "enter Shelf"), 0);
    EXPECT_EQ(std::count(rec->log.begin(), rec->log.end(), "enter Ground"), 1);
    // Stopping ignoring it makes the pair collide again (the shelf now pushes it).
    physics.ignoreCollision(*a->getComponent<BoxCollider>(), *shelfCol, false);
    EXPECT_FALSE(physics.isIgnoring(*shelfCol, *a->getComponent<BoxCollider>()));
}

TEST_F(Contacts, LayerMatrixDecidesWhatCollides) {
    ground(0);
    GameObject* ghost = box("Ghost", Vec3(0, 3, 0), Vec3(0.5f));
    ghost->setLayer(9);
    GameObject* solid = box("Solid", Vec3(0, 1, 0), Vec3(0.5f));
    solid->setLayer(8);
    physics.setLayerCollision(8, 9, false);
    // Asks with the layers swapped, so the matrix must be symmetric; the next line shows that
    // layer 8 still collides with itself.
    EXPECT_FALSE(physics.layersCollide(9, 8));
    EXPECT_TRUE(physics.layersCollide(8, 8));
    steps(100);
    EXPECT_NEAR(solid->transform().position().y, 0.25f, 0.05f);
    EXPECT_NEAR(ghost->transform().position().y, 0.25f, 0.05f) << "fell through the other layer's box";
    // A layer change mid-run takes effect at the next step.
    ghost->setLayer(0);
    steps(30);
    EXPECT_GT(glm::length(ghost->transform().position() - solid->transform().position()), 0.4f) << "pushed apart";
}

namespace {
// Removes objects from inside the enter callback, in one of two ways. The deferred way asks for
// its own destruction and then still uses the other object's body, which must exist. The immediate
// way destroys the object it hit and then its own.
class DestroyOnImpact : public Component {
public:
    void onCollisionEnter(const Collision& c) override {
        if (immediate) {
            Engine::current().scene().destroyImmediate(&c.collider->gameObject());
            // This must stay the last statement of the branch, because it destroys the object that
            // owns this component, and no member may be touched afterwards.
            Engine::current().scene().destroyImmediate(&gameObject());
        } else {
            gameObject().destroy();
            c.gameObject->getComponent<Rigidbody>()->wakeUp();
        }
    }
    bool immediate = false;
};
} // namespace

TEST_F(Contacts, DestroyingInsideCallbacksIsSafe) {
    for (bool immediate : {false, true}) {
        GameObject* floor = box("Floor", Vec3(0, 0, 0), Vec3(10, 1, 1));
        floor->getComponent<Rigidbody>()->setKinematic(true);
        auto* rec = floor->addComponent<Recorder>();
        std::vector<GameObject*> balls;
        for (int i = 0; i < 4; ++i) {
            // The balls are 1 apart and 0.8 wide, so they never touch each other. Each starts 0.1
            // above the floor's top at 0.5, so all four land at the same time, with several
            // contacts pending when the first callback runs.
            GameObject* b = ball("Ball" + std::to_string(i), Vec3(float(i) - 1.5f, 1.0f, 0), 0.4f);
            b->addComponent<DestroyOnImpact>()->immediate = immediate;
            b->addComponent<Recorder>();
        }
        steps(20);
        // Deferred: every ball hit the floor and went; immediate: the first ball took the floor with it.
        if (!immediate) {
            EXPECT_EQ(rec->count("enter"), 4);
            EXPECT_EQ(engine.scene().findObjectsOfType<Rigidbody>().size(), 1u);
            // Clears the floor away and steps once, so that the immediate pass starts without
            // leftover bodies that would upset its count.
            floor->destroy();
            steps(1);
        } else {
            // The floor and one ball are gone, which leaves three of the five bodies. The scene is
            // asked rather than rec, because rec went with the floor.
            EXPECT_EQ(engine.scene().findObjectsOfType<Rigidbody>().size(), 3u);
        }
    }
}

TEST_F(Contacts, FastSmallBodiesDoNotTunnel) {
    GameObject* wall = GameObject::create("Wall");
    wall->transform().setPosition(Vec3(20, 0, 0));
    wall->addComponent<BoxCollider>(Vec3(0.2f, 10, 1));
    GameObject* pellet = ball("Pellet", Vec3(0, 0, 0), 0.1f, 0.1f);
    auto* rb = pellet->getComponent<Rigidbody>();
    rb->setUseGravity(false);
    // Whole steps would end at x 8, 16 and 24, so the pellet would pass the 0.2 thick wall at 20
    // without ever overlapping it.
    rb->setVelocity(Vec3(400, 0, 0)); // 8 units a step: twice Box2D's per-step cap
    auto* rec = pellet->addComponent<Recorder>();
    steps(1);
    EXPECT_GT(physics.lastSubsteps(), 1);
    EXPECT_NEAR(pellet->transform().position().x, 8.0f, 0.01f) << "not capped";
    steps(10);
    EXPECT_LT(pellet->transform().position().x, 20.0f);
    ASSERT_EQ(rec->enters.size(), 1u);
    EXPECT_NEAR(glm::length(rec->enters[0].relativeVelocity), 400.0f, 1.0f);
    // Between two moving bodies too.
    GameObject* plate = box("Plate", Vec3(-20, 5, 0), Vec3(0.2f, 4, 1), 10);
    plate->getComponent<Rigidbody>()->setUseGravity(false);
    GameObject* dart = ball("Dart", Vec3(-40, 5, 0), 0.1f, 0.1f);
    dart->getComponent<Rigidbody>()->setUseGravity(false);
    // Whole steps would take the dart from -22 to -19, across the plate at -20, and 10 of them
    // would end at -10 if nothing stopped it.
    dart->getComponent<Rigidbody>()->setVelocity(Vec3(150, 0, 0)); // 3 units a step
    steps(10);
    EXPECT_LT(dart->transform().position().x, -20.0f);
}

namespace {
// Counts, step by step, the stays each collider pair reports, so a pair reported twice in one
// step shows.
class StayCounter : public Component {
public:
    void onCollisionStay(const Collision& c) override { ++stays[c.gameObject->name()][stepOf()]; }
    void onTriggerStay(Collider& c) override { ++stays[c.gameObject().name()][stepOf()]; }
    // Returns the highest number of stays heard from that object within one step, or 0 if there
    // were none.
    int most(const std::string& other) const {
        int n = 0;
        if (auto it = stays.find(other); it != stays.end())
            for (auto& [step, count] : it->second) n = std::max(n, count);
        return n;
    }
    // Stays by the other object's name, then by step number. Objects that share a name would be
    // added together, so names must differ within a test.
    std::map<std::string, std::map<uint64_t, int>> stays;

private:
    uint64_t stepOf() const { return PhysicsWorld::current()->stepCount(); }
};
} // namespace

TEST_F(Contacts, ACapsuleMakesOneContactPerColliderPair) {
    // A capsule is three Box2D shapes; lying flat, all of them touch the ground at once, and one
    // impact must still score once.
    ground(0);
    GameObject* limb = GameObject::create("Limb");
    limb->transform().setPosition(Vec3(0, 2, 0));
    limb->addComponent<CapsuleCollider>(0.25f, 2.0f, 0);
    limb->addComponent<Rigidbody>();
    auto* rec = limb->addComponent<Recorder>();
    auto* stays = limb->addComponent<StayCounter>();
    // The limb falls 1.75 units before its lower side touches, about 30 steps, which leaves around
    // 10 for stays.
    steps(40);
    EXPECT_EQ(rec->count("enter"), 1);
    EXPECT_GT(rec->count("stay"), 0);
    EXPECT_EQ(stays->most("Ground"), 1) << "one stay a step for the pair";
    limb->getComponent<Rigidbody>()->setVelocity(Vec3(0, 15, 0));
    steps(5);
    EXPECT_EQ(rec->count("exit"), 1);

    // The same through a trigger zone, and for the zone's side.
    GameObject* zone = GameObject::create("Zone");
    zone->transform().setPosition(Vec3(10, 5, 0));
    zone->addComponent<BoxCollider>(Vec3(4, 2, 1))->setTrigger(true);
    auto* zoneRec = zone->addComponent<Recorder>();
    auto* zoneStays = zone->addComponent<StayCounter>();
    GameObject* falling = GameObject::create("Falling");
    falling->transform().setPosition(Vec3(10, 8, 0));
    falling->addComponent<CapsuleCollider>(0.25f, 2.0f, 0);
    falling->addComponent<Rigidbody>();
    // Long enough to fall about 7 units, from y 8 to near 1, right through the zone between 4 and
    // 6, so both the enter and the exit happen.
    steps(60);
    EXPECT_EQ(zoneRec->count("tenter"), 1);
    EXPECT_EQ(zoneRec->count("texit"), 1);
    EXPECT_GT(zoneRec->count("tstay"), 0);
    // The enter and exit counts above would not reveal doubled stays; the count for each step
    // does.
    EXPECT_EQ(zoneStays->most("Falling"), 1);
}
