#pragma once
#include "common/Singleton.h"
#include "core/IMenuReturn.h"
#include "ui/Screen.h"

#include <memory>

// Keeps, across the change of scene, the menu page a run hands back to, as the screen the next
// menu opens (with its arguments). Fills the IMenuReturn slot while it lives.
class MenuReturn : public GameSingleton<MenuReturn>, public IMenuReturn {
public:
    static void Ensure();

    void ReturnToMainMenu() override { pending_.reset(); }
    void ReturnToLevelList() override;
    void ReturnToCustomLevels() override;
    void ReturnToOnlineLevels() override;

    // The page asked for, once: the menu takes it as it opens.
    std::unique_ptr<Screen> TakePending() { return std::move(pending_); }
    void SetPending(std::unique_ptr<Screen> screen) { pending_ = std::move(screen); }

    void onDestroy() override;

protected:
    void onAwake() override;

private:
    std::unique_ptr<Screen> pending_;
};
