#pragma once
#include "platform/core/Math.h"

class DollPart;
namespace wd {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
} // namespace wd

// What arrows and exploding blades share: a straight flight moved by hand, and sticking into
// what they hit.
namespace projectile {

// Moves the projectile `distance` along `direction` and looks ahead for level geometry (a solid
// collider without a body) from where it was to 1 unit past where it is now, so a frame longer
// than usual does not carry it through a thin wall. Trigger zones are not geometry.
wd::Collider* fly(wd::Transform& transform, const wd::Vec3& direction, float distance);

// The doll part that `collider` belongs to, or null.
DollPart* dollPartOf(const wd::Collider& collider);

// Fixes the projectile to `target`: its collider turns solid, its body dynamic with gravity, and a
// fixed joint holds it to the target's body (to the world for level geometry, whose contacts with
// it are then ignored).
void stick(wd::GameObject& projectile, wd::Rigidbody& body, wd::Collider& own, wd::Collider& target);

// A projectile stuck in a doll part: the doll stops touching it, the part takes speed x its damage
// multiplier, and the doll stops dead (pinned).
void pin(DollPart& part, wd::Collider& own, float speed);

} // namespace projectile
