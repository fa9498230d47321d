/*
 * Builds the pieces of a physics scene: a jointed doll, a motorised cart carrying welded panels, a
 * staircase and a row of loose props. The piece builders work in world coordinates and return raw
 * pointers to what they made, so a caller can push or inspect the bodies. buildPhysicsDemo then
 * sets them around one staircase. Its start positions rely on sizes fixed in the builders, so a
 * changed wheel, leg or step size means checking the drop heights there too.
 */
#include "demos/PhysicsDemoObjects.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

#include <string>

namespace wd {

namespace {

// One row of the doll's layout. Rows are built in order and a parent is looked up among the parts
// already made, so a parent has to be listed before its children.
struct PartSpec {
    const char* name;
    const char* parent;
    Vec3 offset; // from the hip, standing upright
    // Full width and height; the collider halves the smaller side to get its radius.
    Vec2 size;
    float mass;
    // Hinge limits. Hands take 0 to 150 and knees -140 to 0, so those joints fold one way only;
    // the Hip's zeros go unused because it gets no hinge.
    float minAngle, maxAngle;
};

// Body part layout of the demo doll (units, hip at the origin).
const PartSpec kParts[] = {
    {"Hip", nullptr, {0, 0, 0}, {0.7f, 0.45f}, 3, 0, 0},
    {"Spine", "Hip", {0, 0.5f, 0}, {0.6f, 0.5f}, 2.5f, -30, 30},
    {"Chest", "Spine", {0, 1.05f, 0}, {0.75f, 0.6f}, 3, -30, 30},
    {"Head", "Chest", {0, 1.7f, 0}, {0.55f, 0.6f}, 1.5f, -40, 40},
    {"RightArm", "Chest", {0.25f, 0.95f, 0}, {0.22f, 0.7f}, 0.8f, -90, 170},
    {"RightHand", "RightArm", {0.25f, 0.3f, 0}, {0.2f, 0.6f}, 0.6f, 0, 150},
    {"LeftArm", "Chest", {-0.25f, 0.95f, 0}, {0.22f, 0.7f}, 0.8f, -90, 170},
    {"LeftHand", "LeftArm", {-0.25f, 0.3f, 0}, {0.2f, 0.6f}, 0.6f, 0, 150},
    {"RightLeg", "Hip", {0.18f, -0.55f, 0}, {0.28f, 0.8f}, 1.5f, -30, 130},
    {"RightKnee", "RightLeg", {0.18f, -1.3f, 0}, {0.25f, 0.75f}, 1.2f, -140, 0},
    {"LeftLeg", "Hip", {-0.18f, -0.55f, 0}, {0.28f, 0.8f}, 1.5f, -30, 130},
    {"LeftKnee", "LeftLeg", {-0.18f, -1.3f, 0}, {0.25f, 0.75f}, 1.2f, -140, 0},
    {"RightFoot", "RightKnee", {0.3f, -1.78f, 0}, {0.45f, 0.18f}, 0.5f, -30, 30},
    {"LeftFoot", "LeftKnee", {-0.06f, -1.78f, 0}, {0.45f, 0.18f}, 0.5f, -30, 30},
};

// `at` is the box centre in world space and `size` its full width and height; the collider is 1
// deep.
GameObject* dynamicBox(const std::string& name, Transform* parent, const Vec3& at, Vec2 size, float mass) {
    GameObject* g = GameObject::create(name, parent);
    g->transform().setPosition(at);
    g->addComponent<BoxCollider>(Vec3(size, 1));
    g->addComponent<Rigidbody>()->setMass(mass);
    return g;
}

} // namespace

// Parts are created flat under the root, not nested, which lets findChild look up any earlier part
// by name. The Hip gets no joint, so 14 parts make 13 joints and joints[i] belongs to parts[i +
// 1].
DemoRagdoll buildDemoRagdoll(const Vec3& hip, float springStrength) {
    DemoRagdoll doll;
    doll.root = GameObject::create("Doll");
    for (const PartSpec& p : kParts) {
        GameObject* part = GameObject::create(p.name, &doll.root->transform());
        part->transform().setPosition(hip + p.offset);
        // The capsule runs along the longer side: the Hip at 0.7 by 0.45 lies along x with radius
        // 0.225, while an arm at 0.22 by 0.7 stands along y with radius 0.11.
        if (std::string(p.name) == "Head") part->addComponent<CircleCollider>(p.size.x * 0.5f);
        else
            part->addComponent<CapsuleCollider>(std::min(p.size.x, p.size.y) * 0.5f, std::max(p.size.x, p.size.y),
                                                p.size.x > p.size.y ? 0 : 1);
        auto* rb = part->addComponent<Rigidbody>();
        rb->setMass(p.mass);
        doll.parts.push_back(rb);
        if (!p.parent) continue;
        GameObject* parent = doll.root->findChild(p.parent);
        auto* hinge = part->addComponent<HingeJoint>();
        hinge->setConnectedBody(parent->getComponent<Rigidbody>());
        // The pin sits where the part meets its parent.
        Vec3 pin = (part->transform().position() + parent->transform().position()) * 0.5f;
        // The anchor is in the part's own space, so both parts must already be in place. For the
        // Spine, 0.5 above the Hip, the pin lies at 0.25 and the anchor becomes (0, -0.25, 0).
        hinge->setAnchor(part->transform().inverseTransformPoint(pin));
        hinge->setLimits(JointLimits{p.minAngle, p.maxAngle});
        hinge->setUseLimits(true);
        hinge->setSpring(JointSpring{springStrength, 0, 0});
        // A strength of zero or less leaves the joints limp, held only by their limits.
        hinge->setUseSpring(springStrength > 0);
        doll.joints.push_back(hinge);
    }
    return doll;
}

// The chassis and both wheels are built whatever `parts` says, so a value below 3 still gives
// three bodies.
DemoCart buildDemoCart(const Vec3& at, int parts, float wheelSpeed, float motorTorque) {
    DemoCart cart;
    cart.root = GameObject::create("Cart");
    GameObject* chassis = dynamicBox("Chassis", &cart.root->transform(), at, {4, 0.4f}, 8);
    cart.parts.push_back(chassis->getComponent<Rigidbody>());
    for (float side : {-1.4f, 1.4f}) {
        GameObject* wheel = GameObject::create(side < 0 ? "BackWheel" : "FrontWheel", &cart.root->transform());
        // With radius 0.55 the wheels reach 1.15 below the chassis centre, so `at` must be at
        // least that far above the ground.
        wheel->transform().setPosition(at + Vec3(side, -0.6f, 0));
        wheel->addComponent<CircleCollider>(0.55f)->setFriction(1.0f);
        auto* rb = wheel->addComponent<Rigidbody>();
        rb->setMass(1.5f);
        rb->setMaxAngularVelocity(20);
        auto* hinge = wheel->addComponent<HingeJoint>();
        hinge->setConnectedBody(chassis->getComponent<Rigidbody>());
        hinge->setMotor(JointMotor{wheelSpeed, motorTorque, true});
        hinge->setUseMotor(true);
        cart.parts.push_back(rb);
        cart.wheels.push_back(hinge);
    }
    // Panels stacked on the chassis, each held by a breakable weld to the one below.
    Rigidbody* below = cart.parts.front();
    for (int i = 3; i < parts; ++i) {
        // Panels fill rows of four from the back, one unit apart, and each row sits 0.45 higher.
        // With 10 parts, i = 3 to 6 give x from -1.5 to 1.5 at y 0.45, and i = 7 to 9 start a
        // second row at y 0.9.
        float x = -1.5f + float((i - 3) % 4);
        float y = 0.45f + 0.45f * float((i - 3) / 4);
        GameObject* panel =
            dynamicBox("Panel" + std::to_string(i), &cart.root->transform(), at + Vec3(x, y, 0), {0.9f, 0.4f}, 0.6f);
        auto* weld = panel->addComponent<FixedJoint>();
        weld->setConnectedBody((i - 3) < 4 ? cart.parts.front() : below);
        weld->setBreakForce(400);
        weld->setBreakTorque(300);
        below = panel->getComponent<Rigidbody>();
        cart.parts.push_back(below);
    }
    return cart;
}

// The outline is one open line in the object's own space, with `top` as the edge where the first
// drop begins.
GameObject* buildDemoStairs(const Vec3& top, int count, float width, float rise) {
    GameObject* stairs = GameObject::create("Stairs");
    stairs->transform().setPosition(top);
    // A flat landing 12 steps wide leads up to the first drop.
    std::vector<Vec2> line{{-width * 12, 0}};
    for (int i = 0; i < count; ++i) {
        // Each step adds the top and bottom of its riser; the line to the next step's first point
        // forms the tread. With width 2 and rise 1, step 1 adds (2, -1) and (2, -2).
        line.push_back({width * float(i), -rise * float(i)});
        line.push_back({width * float(i), -rise * float(i + 1)});
    }
    // The lower floor runs on from the last riser. Eight steps of 2 by 1 put it 8 below `top`,
    // from x 14 to 40.
    line.push_back({width * float(count + 12), -rise * float(count)});
    stairs->addComponent<EdgeCollider>(line);
    return stairs;
}

std::vector<Rigidbody*> buildDemoProps(const Vec3& start, int count) {
    std::vector<Rigidbody*> props;
    for (int i = 0; i < count; ++i) {
        // Props are 0.8 wide and 1.2 apart, which leaves gaps of 0.4. Heights cycle through 0.6,
        // 0.9 and 1.2 above `start`, so neighbours land at different moments.
        Vec3 at = start + Vec3(1.2f * float(i), 0.6f + 0.3f * float(i % 3), 0);
        GameObject* g = GameObject::create("Prop" + std::to_string(i));
        g->transform().setPosition(at);
        if (i % 2) g->addComponent<CircleCollider>(0.4f);
        else g->addComponent<BoxCollider>(Vec3(0.8f, 0.8f, 1));
        auto* rb = g->addComponent<Rigidbody>();
        rb->setMass(0.5f + 0.1f * float(i % 5));
        props.push_back(rb);
    }
    return props;
}

// The upper landing is at y 10 and the lower floor at y 2. The cart's wheels start at 10.05 and
// the doll's feet at about 10.13, so both begin just clear of the landing.
void buildPhysicsDemo() {
    buildDemoStairs(Vec3(0, 10, 0), 8, 2.0f, 1.0f);
    // The cart leads and the doll tumbles after it: a cart that has to climb over a doll lying
    // at the foot of the stairs gets through or stalls on the throw of a coin.
    buildDemoCart(Vec3(-4, 11.2f, 0), 10);
    DemoRagdoll doll = buildDemoRagdoll(Vec3(-9, 12.0f, 0), 15);
    // Every part gets the same push, so the doll sets off as a whole instead of being dragged by
    // one limb.
    for (Rigidbody* part : doll.parts) part->addForce(Vec3(10, 3, 0), ForceMode::VelocityChange);
    // A weight on a weak hinge at the foot of the stairs: it tears loose when the cart hits it.
    GameObject* post = GameObject::create("Post");
    post->transform().setPosition(Vec3(26, 5.5f, 0));
    post->addComponent<BoxCollider>(Vec3(0.3f, 3, 1));
    GameObject* weight = dynamicBox("Weight", nullptr, Vec3(26, 3.4f, 0), {1.2f, 1.2f}, 6);
    auto* hinge = weight->addComponent<HingeJoint>();
    // The anchor is the middle of the weight's top edge, at y 4, which is also where the post's
    // lower end is.
    hinge->setAnchor(Vec3(0, 0.6f, 0));
    hinge->setBreakForce(150);
    buildDemoProps(Vec3(30, 2, 0), 6);
}

} // namespace wd
