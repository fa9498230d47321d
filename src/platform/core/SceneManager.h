#pragma once
#include "platform/base/Event.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wd {

// A scene as the game registers it: preparation stages that may run one per frame in the
// background while the previous scene still plays (loading data, building templates), then the
// build that creates its objects once the previous scene's objects are gone.
struct SceneDefinition {
    std::vector<std::function<void()>> stages;
    std::function<void()> build;
};

// Progress of a background load. Once every stage ran the scene switches at the end of a frame,
// unless `allowActivation` is false (then it waits at progress 0.9 until allowed).
class SceneLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowActivation = true;
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    std::string name_;
    size_t nextStage_ = 0;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager {
public:
    void registerScene(const std::string& name, SceneDefinition definition);
    void registerScene(const std::string& name, std::function<void()> build);
    bool hasScene(const std::string& name) const { return scenes_.count(name) != 0; }

    // Switches now when no frame is running, else at the end of the current frame. False for an
    // unknown scene (logged).
    bool loadScene(const std::string& name);
    // Runs one stage a frame; null for an unknown scene (logged).
    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);

    const std::string& activeScene() const { return active_; }
    Event<const std::string&> sceneLoaded;

    // Called by the engine: a stage of the background load, and the switch at the end of a frame.
    void advance();
    void applyPendingSwitch();

private:
    void switchTo(const std::string& name);

    std::map<std::string, SceneDefinition> scenes_;
    std::string active_;
    std::string pendingSwitch_;
    std::shared_ptr<SceneLoad> loading_;
};

} // namespace wd
