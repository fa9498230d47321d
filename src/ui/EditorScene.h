#pragma once

namespace scenes {

// The "editor" scene: the level editor on EditorModeData's current level (a new level when none
// is set; WRECKDOLL_EDIT_LEVEL=<name> opens a saved level by name).
void buildEditor();

} // namespace scenes
