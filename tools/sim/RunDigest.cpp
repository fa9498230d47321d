/*
 * Boils the end of a run down to values that two runs can be compared by: body poses or the whole
 * results become one text, which is hashed to 64 bits and printed as hex.
 */
#include "sim/RunDigest.h"

#include "platform/physics/PhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <vector>

namespace sim {
namespace {

uint64_t fnv1a(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        // The unsigned char matters: a signed byte above 127 would spread its sign over the upper
        // bits of the hash.
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(uint64_t h) {
    char out[17];
    std::snprintf(out, sizeof out, "%016" PRIx64, h);
    return out;
}

} // namespace

nlohmann::json finalBodies(wd::PhysicsWorld& world) {
    // Rounded to a micrometre so the text stays short; a real change moves far more than that.
    std::vector<std::array<long long, 3>> poses;
    for (const b2Body* body = world.box2d().GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() == b2_staticBody) continue;
        const b2Vec2 p = body->GetPosition();
        poses.push_back({std::llround(p.x * 1e6), std::llround(p.y * 1e6), std::llround(body->GetAngle() * 1e6)});
    }
    std::sort(poses.begin(), poses.end());
    // A body at (1.5, -2) with angle 0 adds "1500000,-2000000,0;".
    std::string text;
    for (const auto& pose : poses)
        text += std::to_string(pose[0]) + ',' + std::to_string(pose[1]) + ',' + std::to_string(pose[2]) + ';';
    return {{"count", poses.size()}, {"digest", hex(fnv1a(text))}};
}

// nlohmann::json keeps object keys sorted, so the order members were added in does not change the
// digest.
std::string runDigest(const nlohmann::json& results) { return hex(fnv1a(results.dump())); }

} // namespace sim
