#pragma once
#include <memory>
#include <optional>

#include "common/DismountData.h"
#include "replay/Replay.h"

class GameController;
struct EditorMap;
namespace wd {
class GameObject;
}

// The replay of a run: recorded from the launch to the run's end by the scene's ReplayManager, and
// the run's scene rebuilt around it for playback.
namespace RunReplay {

// Key rate of a run's curves, per second of game time.
inline constexpr float kFramerate = 20;

// Puts elements on everything of the run that can move (doll, vehicle, kit, the level's objects,
// the camera, the score) and starts recording.
void startRecording(GameController& gc);
// Ends the recording; the replay also goes to the replay list as the last run's.
std::shared_ptr<const Replay> stopRecording(GameController& gc);

// The custom or online level a replay carries (the recorded call kCarriedLevel with the level's
// file as text); none for a built-in level's, or when it cannot be read.
inline constexpr const char* kCarriedLevel = "CustomLevel";
std::shared_ptr<EditorMap> carriedLevel(const Replay& replay);

// Gives a freshly built gameplay scene the run's cast, pose and props, and stills its physics:
// the replay moves everything.
void rebuildRun(GameController& gc, const DismountData& run);
void stillPhysics(wd::GameObject& root);

} // namespace RunReplay
