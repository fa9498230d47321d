#pragma once
#include "platform/core/Math.h"

#include <box2d/b2_math.h>

namespace wd::physics_units {

// One world unit is half a Box2D metre: a doll a few units tall is a human-sized body of one to
// two metres, its smallest parts stay well above Box2D's contact slop, and Box2D's per-step
// travel cap of 2 m is 4 units (200 units / s at 50 steps per second, 240 at 60). Faster bodies
// make the world sub-step instead of being capped. Powers of two keep conversions exact.
inline constexpr float kMetresPerUnit = 0.5f;
inline constexpr float kUnitsPerMetre = 2.0f;

inline b2Vec2 toB2(const Vec3& v) { return b2Vec2(v.x * kMetresPerUnit, v.y * kMetresPerUnit); }
inline b2Vec2 toB2(const Vec2& v) { return b2Vec2(v.x * kMetresPerUnit, v.y * kMetresPerUnit); }
inline Vec3 fromB2(const b2Vec2& v) { return Vec3(v.x * kUnitsPerMetre, v.y * kUnitsPerMetre, 0.0f); }
inline float lengthToB2(float units) { return units * kMetresPerUnit; }
inline float lengthFromB2(float metres) { return metres * kUnitsPerMetre; }
// Forces and impulses carry one length, torques and inertia two.
inline float torqueToB2(float t) { return t * kMetresPerUnit * kMetresPerUnit; }
inline float torqueFromB2(float t) { return t * kUnitsPerMetre * kUnitsPerMetre; }

} // namespace wd::physics_units
