#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// The kinds of editor object; a level file names each object by its kind's name.
enum class PropType : int32_t {
    DOLL = 0,
    GROUND = 1,
    FAN = 2,
    SAW = 3,
    PISTON = 4,
    STEAM = 5,
    BOXING = 6,
    SPEEDUP = 7,
    BOUNCE = 8,
    ARROW_TURRET = 9,
    BLADE_TURRET = 10,
    PEDULUM = 11,
    TNT = 12,
    BRICK_WALL = 13,
};
inline constexpr int PROP_TABLE_SIZE = 14;

// Which handles an object has.
enum class ObjectType : int32_t { onlyMove = 0, moveAndRot = 1, moveAndScale = 2, all = 3 };
// keepAspect: a resize scales both axes by the same factor.
enum class ScaleType : int32_t { normal = 0, keepAspect = 1 };
enum class Button_Type : int32_t {
    move = 0,
    resizeLeft = 1,
    resizeRight = 2,
    resizeUp = 3,
    resizeDown = 4,
    rotateRound = 5, // turns in steps of 15 degrees
    rotateSmoth = 6,
};
// Symmetry: -5..-1, 1..5 (the sign is the direction); Magnitude: 1..10.
enum class SpeedSliderType : int32_t { Symmetry = 0, Magnitude = 1 };
// True: the pair may overlap; False: may not; None: unset (logged, treated as may not).
enum class IgnoreBool : int32_t { True = 0, False = 1, None = 2 };

const char* toString(PropType type);
std::optional<PropType> propTypeFromName(std::string_view name);
