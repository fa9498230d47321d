#pragma once

namespace scenes {

// The first scene: makes the long-lived managers and the scene loader, plays our logo while the
// menu loads in the background, and lets the menu take over when the logo ends.
void buildFirst();

} // namespace scenes
