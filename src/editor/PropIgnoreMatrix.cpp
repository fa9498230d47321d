#include "editor/PropIgnoreMatrix.h"

#include <algorithm>
#include <array>

#include "platform/base/Log.h"

namespace {
using Row = std::array<IgnoreBool, PROP_TABLE_SIZE>;

// Ground pieces join into longer ground, and the doll and the fixed hazards may stand in it; the
// loose bodies (TNT, brick walls) and every other pair stand clear (a saw inside a wall, or TNT in
// the ground, would not play as built).
std::array<Row, PROP_TABLE_SIZE> buildMatrix() {
    std::array<Row, PROP_TABLE_SIZE> rows{};
    for (auto& row : rows) row.fill(IgnoreBool::False);
    auto allow = [&](PropType a, PropType b) {
        const int lo = std::min(int(a), int(b)), hi = std::max(int(a), int(b));
        rows[size_t(lo)][size_t(PROP_TABLE_SIZE - 1 - hi)] = IgnoreBool::True;
    };
    for (int kind = 0; kind < PROP_TABLE_SIZE; ++kind)
        if (PropType(kind) != PropType::TNT && PropType(kind) != PropType::BRICK_WALL) allow(PropType::GROUND, PropType(kind));
    return rows;
}
} // namespace

IgnoreBool PropIgnoreMatrix::entry(PropType kind1, PropType kind2) {
    static const auto rows = buildMatrix();
    const int lo = std::min(int(kind1), int(kind2)), hi = std::max(int(kind1), int(kind2));
    if (lo < 0 || hi >= PROP_TABLE_SIZE) return IgnoreBool::None;
    return rows[size_t(lo)][size_t(PROP_TABLE_SIZE - 1 - hi)];
}

bool PropIgnoreMatrix::IgIgnoreTwoProp(PropType kind1, PropType kind2) {
    const IgnoreBool e = entry(kind1, kind2);
    if (e == IgnoreBool::None) wd::Log::error(std::string("No overlap rule for ") + toString(kind1) + " and " + toString(kind2));
    return e == IgnoreBool::True;
}
