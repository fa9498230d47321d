#pragma once
#include <string>

namespace wd {
class SceneManager;
}

// The game's scenes by name. The app opens kFirstScene; every later change goes through the
// engine's SceneManager (GameController's exits, the menu's buttons).
namespace scenes {

inline constexpr const char* kFirstScene = "first";
inline constexpr const char* kMenu = "menu";
inline constexpr const char* kGameplay = "gameplay";
inline constexpr const char* kEditor = "editor";
inline constexpr const char* kReplay = "replay";

// Changes scene through the scene loader (its mask and progress bar), or at once without one.
void goTo(const std::string& name);

// Registers every scene of the game with its builder: the one place that lists them.
void registerGameScenes(wd::SceneManager& scenes);

} // namespace scenes
