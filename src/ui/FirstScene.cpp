/*
 * Puts the opening scene together and wires its hand-over to the menu. LoadFirst boots the game
 * and starts the online user manager when it awakes. The title and tag line go to LogoAnimation,
 * whose onDone callback asks the LoadNextScene on the same splash object to load the menu.
 */
#include "ui/FirstScene.h"

#include "online/OnlineUserManager.h"
#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "ui/GameBoot.h"
#include "ui/GameScenes.h"
#include "ui/LoadNextScene.h"
#include "ui/LoadUIAsync.h"
#include "ui/SceneBackdrop.h"

namespace scenes {
namespace {

// The start-up loads: the long-lived managers, then the online services (the player's cloud
// profile, then the leaderboards' season clock) once those exist.
class LoadFirst : public wd::Component {
public:
    void awake() override {
        ensureGameBooted();
        OnlineUserManager::Init();
        wd::Log::info("Start-up: the long-lived managers are ready");
    }
};

} // namespace

void buildFirst() {
    // The scale is shared state, so it is set outright here, whatever value was in force before.
    wd::Time::setTimeScale(1);
    wd::GameObject::create("LoadFirst")->addComponent<LoadFirst>();
    LoadUIAsync::Ensure();
    buildBackdrop();
    const wd::Theme& theme = wd::Theme::current();
    wd::UIRoot* root = wd::UIRoot::create();
    wd::Label* title = wd::UIBuilder::label(&root->transform(), "Title", "[F5A623]Wreck[-]doll", theme.titleSize * 2);
    title->fontStyle = wd::FontStyle::Bold;
    title->effect = wd::TextEffect::Shadow;
    // Title and tag line both start invisible; at full alpha they would show before the logo
    // animation has touched them.
    title->setAlpha(0);
    wd::Label* tag =
        wd::UIBuilder::label(&root->transform(), "TagLine", "Crash it. Break it. Score it.", theme.bodySize, theme.text);
    tag->effect = wd::TextEffect::Shadow;
    tag->transform().setLocalPosition({0, -50, 0});
    tag->setAlpha(0);
    wd::GameObject* splash = wd::GameObject::create("Splash");
    auto* next = splash->addComponent<LoadNextScene>();
    next->nextScene = kMenu;
    auto* logo = splash->addComponent<LogoAnimation>();
    logo->title.reset(&title->gameObject());
    logo->tagLine.reset(&tag->gameObject());
    // The callback holds a checked reference, not the raw pointer, so it does nothing if the
    // component is gone by the time the logo ends.
    wd::Ref<LoadNextScene> self(next);
    logo->onDone = [self] {
        if (self) self->LoadScene();
    };
}

} // namespace scenes
