#pragma once
#include "platform/physics/PhysicsTypes.h"

// The layers of the game's objects. Doll parts do not collide with each other (a side view
// overlaps the limbs), everything else collides with everything.
namespace GameLayers {
inline constexpr int Default = 0;
inline constexpr int Ground = 8;
inline constexpr int Doll = 9;
inline constexpr int Vehicle = 10;
inline constexpr int Prop = 11;
inline constexpr int PropPlacer = 12;
inline constexpr wd::LayerMask GroundMask = wd::layerBit(Ground);
} // namespace GameLayers
