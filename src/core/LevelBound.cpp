/*
 * Gives the centre and the unsigned width and height spanned by two markers, whichever corners
 * they mark; an unset marker counts as (0, 0).
 */
#include "core/LevelBound.h"

#include "platform/core/GameObject.h"

#include <cmath>

namespace {
wd::Vec2 at(const wd::Ref<wd::GameObject>& p) { return p ? wd::Vec2(p->transform().position()) : wd::Vec2(0, 0); }
} // namespace

wd::Vec2 LevelBound::GetCenter() const { return (at(point1) + at(point2)) * 0.5f; }

wd::Vec2 LevelBound::GetSize() const {
    const wd::Vec2 d = at(point1) - at(point2);
    return {std::fabs(d.x), std::fabs(d.y)};
}
