#pragma once
#include "platform/core/Math.h"

#include <vector>

namespace wd {

class GameObject;
class HingeJoint;
class Rigidbody;

// Scene pieces for the physics demo and benchmarks, built in the current engine's scene from
// plain bodies, colliders and joints.
struct DemoRagdoll {
    GameObject* root = nullptr;
    std::vector<Rigidbody*> parts; // 14, the hip first
    std::vector<HingeJoint*> joints;
};
struct DemoCart {
    GameObject* root = nullptr;
    std::vector<Rigidbody*> parts; // the chassis first
    std::vector<HingeJoint*> wheels;
};

// A 14-part doll about 3.6 units tall standing with its hip at `hip`, every joint sprung.
DemoRagdoll buildDemoRagdoll(const Vec3& hip, float springStrength = 60);
// A cart of `parts` bodies (at least 3: chassis, two motorised wheels, then panels held by
// breakable fixed joints) with its chassis centre at `at`.
DemoCart buildDemoCart(const Vec3& at, int parts = 10, float wheelSpeed = -540, float motorTorque = 400);
// Stairs going down to the right from `top`: `count` steps of the given width and rise.
GameObject* buildDemoStairs(const Vec3& top, int count, float width, float rise);
// A row of loose crates and balls along the x axis from `start`.
std::vector<Rigidbody*> buildDemoProps(const Vec3& start, int count);

// The `--demo physics` scene: a doll falls down stairs, a motorised cart drives off, and a
// weight tears a breakable joint. The caller adds a physics world and the visuals.
void buildPhysicsDemo();

} // namespace wd
