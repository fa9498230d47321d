#pragma once

namespace scenes {

// The replay scene: the run's level and cast rebuilt, played along the recording that the replay
// list names (ReplaysData::watching), with its playback controls.
void buildReplay();

} // namespace scenes
