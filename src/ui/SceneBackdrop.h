#pragma once

namespace scenes {

// The sky and layered hills behind the menu screens, with a camera to see them; `viewSize` is the
// camera's half height in world units (the hills keep their place on screen whatever it is).
void buildBackdrop(float viewSize = 6);

} // namespace scenes
