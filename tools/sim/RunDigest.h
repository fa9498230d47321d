#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace wd {
class PhysicsWorld;
}

namespace sim {

// Where every body of the world rests at the end of a run, as a count and a digest of their
// positions and angles, sorted so that the order bodies were made in does not matter.
nlohmann::json finalBodies(wd::PhysicsWorld& world);

// A short fingerprint of a run's whole results (FNV-1a over the JSON text, 16 hex digits): two runs
// with the same digest played the same, step for step as far as anything shows.
std::string runDigest(const nlohmann::json& results);

} // namespace sim
