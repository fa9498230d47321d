#pragma once

// The scene loader with its loading screen. Without one, scenes are loaded directly by name.
class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
    virtual void LoadMenu() = 0;
    virtual void LoadGameplay() = 0;
    virtual void LoadEditor() = 0;
    virtual void LoadReplay() = 0;
};
