#pragma once
#include <array>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "editor/EditorObjectParameter.h"
#include "editor/EditorObjectTemplate.h"

// Where an object is and how its handles move it: pure functions of its parameters and its
// template, shared by the editor's screen, its saving and its tests.
namespace editorgeom {

// An object's rectangle: centre, half width and height, angle in degrees.
struct ObjectBox {
    glm::vec2 center{0, 0};
    glm::vec2 half{1, 1};
    float angle = 0;

    glm::vec2 right() const; // the object's own x axis
    glm::vec2 up() const;
    std::array<glm::vec2, 4> corners() const;
    bool contains(glm::vec2 point) const;
};

ObjectBox boxOf(const EditorObjectParameter& p, const EditorObjectTemplate& t);

// The world position of a handle of the box. Move is the centre; rotate handles sit above it.
glm::vec2 handlePosition(const ObjectBox& box, Button_Type handle, float handleGap);

// Angles as the engine reports them: 0 <= a < 360.
float normalizeAngle(float degrees);
// The nearest multiple of 15 degrees (halves to the even step), normalized.
float roundToStep(float degrees);

// What a handle held from `pointerStart` to `pointerNow` makes of the object that was `start` at
// the press; `accepted` is the last shape it took. A resize that would take either axis past the
// template's limits changes nothing (`accepted` comes back).
EditorObjectParameter dragHandle(const EditorObjectTemplate& t, const EditorObjectParameter& start,
                                 const EditorObjectParameter& accepted, Button_Type handle, glm::vec2 pointerStart,
                                 glm::vec2 pointerNow);

// Whether two boxes overlap by more than `slack` (objects that merely rest on each other do not).
bool overlaps(const ObjectBox& a, const ObjectBox& b, float slack = 0.05f);

// The next point on a grid of `step` units.
glm::vec2 snapToGrid(glm::vec2 p, float step);

// The lower-left and upper-right corners of the box's extent on the axes.
std::pair<glm::vec2, glm::vec2> extentOf(const ObjectBox& box);
// How far to shift `moving` so that an edge of its extent meets an edge of one of `others`
// (side to side, or lined up) when it is within `reach`; the nearest edge on each axis wins, and
// an axis with none in reach is not shifted.
glm::vec2 snapToEdges(const ObjectBox& moving, const std::vector<ObjectBox>& others, float reach);

} // namespace editorgeom
