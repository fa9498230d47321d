#pragma once
#include "platform/core/Math.h"
#include "props/PropSetting.h"
#include "props/PropSettings.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wd {
class GameObject;
}

namespace content {

// One solid piece of a level's ground: a box, or a convex slab (ramps) given by its outline.
struct GroundPiece {
    wd::Vec2 center{0, 0};
    wd::Vec2 size{0, 0};           // boxes
    std::vector<wd::Vec2> outline; // slabs: convex, around `center`; the first two points are the top edge
    bool grass = true;             // a strip of grass along the top
};

// The kinds of ground piece in one table, declared as prop types declare theirs: the name data
// uses in "type", the settings (the entry's other members) with kinds, defaults and ranges, and
// what the checked settings add to the level's ground. A new kind of ground is one entry here.
struct GroundKind {
    std::vector<PropSetting> settings;
    std::function<void(const PropSettings& settings, std::vector<GroundPiece>& out, const std::string& what)> add;
};
const std::map<std::string, GroundKind>& groundKinds();

// Appends the pieces of one "ground" entry ("box", "stairs", "ramp"). Throws ContentError.
void parseGroundPiece(const nlohmann::json& piece, std::vector<GroundPiece>& out, const std::string& what);

// Builds the piece under `parent`: earth that takes the player's ground colour, with a dark
// outline, and grass on top.
void buildGroundPiece(wd::GameObject& parent, const std::string& name, const GroundPiece& piece);

} // namespace content
