#pragma once
#include "common/Singleton.h"
#include "core/ISceneLoader.h"
#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace wd {
class SceneLoad;
class UISprite;
} // namespace wd

// The scene loader of the game: every scene change goes through it. It shows its mask with the
// progress bar, loads the scene in the background with game time at a tenth (the new scene sets
// its own), and hides the mask once the new scene runs. One process-wide instance, made by the
// first scene; a later copy destroys itself and the first keeps loading.
class LoadUIAsync : public GameSingleton<LoadUIAsync>, public ISceneLoader {
public:
    static constexpr float kBarWidth = 866;
    // The first scene hands over to the menu this long after the loader's first frame (if the
    // splash has not done it before).
    static constexpr float kFirstSceneSeconds = 2;

    wd::Ref<wd::UISprite> sprProg;
    wd::Ref<wd::GameObject> mask;

    static LoadUIAsync* instance() { return Instance(); }
    // Made with its own look on its own UI root, once.
    static LoadUIAsync* Ensure();

    void LoadMenu() override { Load("menu"); }
    void LoadGameplay() override { Load("gameplay"); }
    void LoadEditor() override { Load("editor"); }
    void LoadReplay() override { Load("replay"); }
    // Loads `scene`; `onDone` runs once it has taken over. Ignored while a load runs.
    void Load(const std::string& scene, std::function<void()> onDone = {});
    bool IsLoading() const { return loading_; }

    void start() override;
    void onDestroy() override;

protected:
    void onAwake() override;

private:
    wd::Routine loadRoutine(std::string scene, std::function<void()> onDone);
    wd::Routine openMenuFromFirstScene();
    bool loading_ = false;
};
