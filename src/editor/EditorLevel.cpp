/*
 * Keeps the level as a list of slots whose indexes stay fixed between loads, so a recorded change
 * can name its object by slot alone. Edits build an EditorChange holding the slot's state before
 * and after; undo and redo feed either half back through apply. Load, restore and each edit raise
 * version_, which is how the cached collision flags learn that they are stale. Picking, collision
 * and bounds all work on the rotated boxes from boxAt, so a slot's id must have a template before
 * it enters the list.
 */
#include "editor/EditorLevel.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include <glm/geometric.hpp>

#include "editor/LevelBounds.h"
#include "editor/PropIgnoreMatrix.h"
#include "platform/base/Log.h"

EditorLevel::EditorLevel(std::vector<EditorObjectTemplate> templates, EditorObjectTemplate doll)
    : templates_(std::move(templates)), doll_(std::move(doll)) {}

// Only the doll's position comes from the map; its scale, speed and the rest are taken from its
// template through newObject. Slots are numbered afresh here, so changes recorded before a load no
// longer fit.
void EditorLevel::load(const EditorMap& map) {
    objects_.clear();
    EditorObjectParameter doll = newObject(-1, map.dollPostion.toVector());
    objects_.push_back({doll, true});
    for (const auto& p : map.param) {
        if (!p) continue;
        // The id -1 does find a template, the doll's, so the second test is what keeps a second
        // doll out of the list.
        if (!templateOf(p->id) || p->id < 0) {
            wd::Log::error("LOAD LEVEL: no editor object has the id " + std::to_string(p->id));
            continue;
        }
        objects_.push_back({*p, true});
    }
    ++version_;
}

// Ids are not checked here as they are in load, so the entries must come from a level with the
// same templates.
void EditorLevel::restore(std::vector<EditorEntry> objects) {
    objects_ = std::move(objects);
    ++version_;
}

// A template's id is its index in templates_, and -1 stands for the doll. Other ids give null,
// which templateAt and newObject dereference without a test.
const EditorObjectTemplate* EditorLevel::templateOf(int32_t id) const {
    if (id == -1) return &doll_;
    return id >= 0 && size_t(id) < templates_.size() ? &templates_[size_t(id)] : nullptr;
}

const EditorObjectTemplate& EditorLevel::templateAt(size_t slot) const { return *templateOf(objects_[slot].param.id); }

editorgeom::ObjectBox EditorLevel::boxAt(size_t slot) const { return editorgeom::boxOf(objects_[slot].param, templateAt(slot)); }

EditorObjectParameter EditorLevel::newObject(int32_t id, glm::vec2 pos) const {
    const EditorObjectTemplate& t = *templateOf(id);
    EditorObjectParameter p;
    p.id = id;
    p.objectName = toString(t.propType);
    p.pos = CustomVector2(pos);
    p.baseScale = t.baseScale;
    p.scale = t.baseScale;
    p.isStaticObject = t.isStaticObject;
    p.speed = t.hasSpeed() ? t.defaultSpeed : EditorObjectParameter::kNoSpeed;
    return p;
}

// The state before is the same object but inactive. Undoing a creation thus keeps the slot, and
// later changes still point at the right objects: in a level of 3 slots the new object gets slot 3
// for good.
EditorChange EditorLevel::create(const EditorObjectParameter& param) {
    EditorChange c{objects_.size(), {param, false}, {param, true}};
    objects_.push_back(c.after);
    ++version_;
    return c;
}

EditorChange EditorLevel::remove(size_t slot) {
    EditorChange c{slot, objects_[slot], objects_[slot]};
    c.after.active = false;
    apply(slot, c.after);
    return c;
}

EditorChange EditorLevel::setParam(size_t slot, const EditorObjectParameter& param) {
    EditorChange c{slot, objects_[slot], objects_[slot]};
    c.after.param = param;
    apply(slot, c.after);
    return c;
}

// Undo counts as a new version too, since going back to an old number could make colliding()
// return flags of another state.
void EditorLevel::apply(size_t slot, const EditorEntry& entry) {
    objects_[slot] = entry;
    ++version_;
}

std::optional<size_t> EditorLevel::pick(glm::vec2 world) const {
    std::optional<size_t> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i].active) continue;
        const editorgeom::ObjectBox box = boxAt(i);
        if (!box.contains(world)) continue;
        // Squared distances order the same way as real ones, so no square root is needed.
        const glm::vec2 d = box.center - world;
        // Later (drawn on top) wins a tie.
        if (const float distance = glm::dot(d, d); distance <= bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

const std::vector<bool>& EditorLevel::colliding() const {
    // collidingVersion_ starts at the largest value while version_ starts at 0, so the first call
    // computes. The returned reference is to the cache, whose contents the next recomputation
    // replaces.
    if (collidingVersion_ == version_) return colliding_;
    collidingVersion_ = version_;
    colliding_.assign(objects_.size(), false);
    // Sweep along x: only boxes whose spans meet are tested further.
    struct Span {
        float minX, maxX;
        size_t slot;
        editorgeom::ObjectBox box;
    };
    std::vector<Span> spans;
    spans.reserve(objects_.size());
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i].active) continue;
        const editorgeom::ObjectBox box = boxAt(i);
        float lo = std::numeric_limits<float>::max(), hi = -lo;
        for (glm::vec2 c : box.corners()) lo = std::min(lo, c.x), hi = std::max(hi, c.x);
        spans.push_back({lo, hi, i, box});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.minX < b.minX; });
    for (size_t a = 0; a < spans.size(); ++a) {
        const PropType kindA = templateAt(spans[a].slot).propType;
        // With the spans sorted by left edge, the first one starting at or beyond A's right edge
        // ends the search for A. For spans 0-4, 3-6 and 5-8, the first is tested against the
        // second only, and the second against the third.
        for (size_t b = a + 1; b < spans.size() && spans[b].minX < spans[a].maxX; ++b) {
            const PropType kindB = templateAt(spans[b].slot).propType;
            if (PropIgnoreMatrix::IgIgnoreTwoProp(kindA, kindB)) continue;
            if (!editorgeom::overlaps(spans[a].box, spans[b].box)) continue;
            colliding_[spans[a].slot] = true;
            colliding_[spans[b].slot] = true;
        }
    }
    return colliding_;
}

// Despite its name, true means the level passes. The doll is counted as well, so a doll alone
// gives 1 and fails, while a doll and one object give 2 and pass.
bool EditorLevel::isMapInvalid() const {
    const auto& hit = colliding();
    size_t active = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i].active) continue;
        if (hit[i]) return false;
        ++active;
    }
    return active > 1;
}

std::pair<CustomVector2, CustomVector2> EditorLevel::bounds() const {
    std::vector<ObjectExtent> extents;
    extents.reserve(objects_.size());
    for (size_t i = 0; i < objects_.size(); ++i) {
        constexpr float far = std::numeric_limits<float>::max();
        // The extent starts inside out, so the first corner replaces all four edges.
        ObjectExtent e{far, -far, far, -far, objects_[i].active}; // deleted objects leave the bounds alone
        for (glm::vec2 c : boxAt(i).corners()) {
            e.left = std::min(e.left, c.x), e.right = std::max(e.right, c.x);
            e.bottom = std::min(e.bottom, c.y), e.top = std::max(e.top, c.y);
        }
        extents.push_back(e);
    }
    const LevelBounds b = LevelBounds::Measure(objects_.empty() ? CustomVector2() : objects_[0].param.pos, extents);
    return {b.boundX, b.boundY};
}

void EditorLevel::writeTo(EditorMap& map) const {
    map.param.clear();
    // The shared slots refer to positions in the old list, and the list is rebuilt here without
    // the inactive objects, so they would point at the wrong entries.
    map.sharedParam = {};
    // Starts at 1 because the doll is stored as a position only, not as an entry of the list.
    for (size_t i = 1; i < objects_.size(); ++i)
        if (objects_[i].active) map.param.emplace_back(objects_[i].param);
    if (!objects_.empty()) map.dollPostion = objects_[0].param.pos;
    std::tie(map.boundX, map.boundY) = bounds();
    map.isInvalid = isMapInvalid();
}
