/*
 * Translates between object kinds and their names through one table indexed by the enum's value,
 * so the table must keep the enum's order.
 */
#include "editor/PropType.h"

#include <array>

namespace {
constexpr std::array<const char*, PROP_TABLE_SIZE> kNames = {"DOLL",         "GROUND",  "FAN",     "SAW",       "PISTON",
                                                             "STEAM",        "BOXING",  "SPEEDUP", "BOUNCE",    "ARROW_TURRET",
                                                             "BLADE_TURRET", "PEDULUM", "TNT",     "BRICK_WALL"};
}

const char* toString(PropType type) {
    // A negative value becomes a huge index here, so the one comparison below rejects both ends.
    const auto i = size_t(type);
    return i < kNames.size() ? kNames[i] : "";
}

std::optional<PropType> propTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return PropType(i);
    return std::nullopt;
}
