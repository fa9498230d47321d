#pragma once
#include "platform/core/Math.h"
#include "platform/render/Color.h"

namespace wd {
class GameObject;
class Rigidbody;
} // namespace wd

// The body both pistons share: a housing above the piston's origin and a ram (kinematic body)
// whose head sits just below it and strokes along the piston's down direction. Answers the ram.
wd::GameObject* buildPistonBody(wd::GameObject& root, float width, float stroke, wd::Color headColor);
