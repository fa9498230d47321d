#pragma once

namespace scenes {

// The sky and layered hills behind the menu screens, with a camera to see them.
void buildBackdrop();

} // namespace scenes
