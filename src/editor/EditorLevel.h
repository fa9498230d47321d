#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "editor/EditorMap.h"
#include "editor/EditorObjectGeometry.h"
#include "editor/EditorObjectTemplate.h"

// One object of the level being edited. A deleted object stays in its slot, inactive, so undo can
// bring it back; it is neither saved nor counted in the bounds.
struct EditorEntry {
    EditorObjectParameter param;
    bool active = true;
    bool operator==(const EditorEntry&) const = default;
};

// A change of one slot; slots are never removed while the level is open.
struct EditorChange {
    size_t slot = 0;
    EditorEntry before, after;
};

// The level being edited: every object in creation order, the doll first (slot 0). Edits are
// changes of slots, which the history keeps and replays.
class EditorLevel {
public:
    EditorLevel(std::vector<EditorObjectTemplate> templates, EditorObjectTemplate doll);

    // Fills the slots from a level: the doll, then its objects in file order (null entries and
    // objects of unknown templates are left out).
    void load(const EditorMap& map);
    // Takes back the slots of an earlier session of the same level (after a test play).
    void restore(std::vector<EditorEntry> objects);

    const std::vector<EditorEntry>& objects() const { return objects_; }
    size_t size() const { return objects_.size(); }
    const EditorEntry& at(size_t slot) const { return objects_[slot]; }
    const EditorObjectTemplate* templateOf(int32_t id) const;
    const EditorObjectTemplate& templateAt(size_t slot) const;
    const std::vector<EditorObjectTemplate>& templates() const { return templates_; }
    editorgeom::ObjectBox boxAt(size_t slot) const;
    // Counts changes, so views and caches know when to look again.
    uint64_t version() const { return version_; }

    // A new object of template `id` at `pos` (scale and speed the template's).
    EditorObjectParameter newObject(int32_t id, glm::vec2 pos) const;
    // Edits; each answers the change it made.
    EditorChange create(const EditorObjectParameter& param);
    EditorChange remove(size_t slot);
    EditorChange setParam(size_t slot, const EditorObjectParameter& param);
    // Puts a slot back to a state (undo and redo).
    void apply(size_t slot, const EditorEntry& entry);

    // The active object under a world point: the one whose centre is nearest, the doll included.
    std::optional<size_t> pick(glm::vec2 world) const;
    // Per slot: overlaps an active object of a kind it may not overlap.
    const std::vector<bool>& colliding() const;
    // The level's check: no forbidden overlap, and at least one active object besides the doll.
    bool isMapInvalid() const;
    // Extents of the active objects relative to the doll, with a margin of 10 and at least 100
    // either side: (boundX, boundY).
    std::pair<CustomVector2, CustomVector2> bounds() const;
    // Writes the objects, the doll's place, the bounds and the check into `map`.
    void writeTo(EditorMap& map) const;

private:
    std::vector<EditorObjectTemplate> templates_;
    EditorObjectTemplate doll_;
    std::vector<EditorEntry> objects_;
    uint64_t version_ = 0;
    mutable uint64_t collidingVersion_ = ~uint64_t(0);
    mutable std::vector<bool> colliding_;
};
