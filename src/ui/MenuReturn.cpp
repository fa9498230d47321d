/*
 * Holds at most one pending menu screen and offers itself through the IMenuReturn hook from waking
 * until destruction; a newer request replaces the older one.
 */
#include "ui/MenuReturn.h"

#include "common/Hook.h"
#include "platform/core/GameObject.h"
#include "ui/ComingSoonScreen.h"
#include "ui/UISelectLevelEditor.h"
#include "ui/UIOnlineLevel.h"
#include "ui/UISelectLevel.h"

// Repeated calls keep the existing object, and with it any screen still pending.
void MenuReturn::Ensure() {
    if (!Instance()) wd::GameObject::create("MenuReturn")->addComponent<MenuReturn>();
}

void MenuReturn::onAwake() { Hook<IMenuReturn>::set(this); }

void MenuReturn::onDestroy() {
    Hook<IMenuReturn>::clear(this);
    GameSingleton<MenuReturn>::onDestroy();
}

void MenuReturn::ReturnToLevelList() { pending_ = std::make_unique<LevelListScreen>(); }
void MenuReturn::ReturnToCustomLevels() { pending_ = std::make_unique<EditorLevelsScreen>(); }
void MenuReturn::ReturnToOnlineLevels() { pending_ = std::make_unique<OnlineLevelsScreen>(); }
