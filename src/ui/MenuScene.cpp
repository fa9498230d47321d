#include "ui/MenuScene.h"

#include "content/Catalogue.h"
#include "core/GameFlowData.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "ui/GameBoot.h"
#include "ui/GameScenes.h"
#include "ui/SceneBackdrop.h"

namespace scenes {
namespace {

// The menu's keys: Enter presses Play, Escape quits.
class MenuKeys : public wd::Component {
public:
    wd::Button* play = nullptr;
    void update() override {
        if (play && (wd::Input::getKeyDown(wd::Key::Return) || wd::Input::getKeyDown(wd::Key::KeypadEnter))) play->click();
        if (wd::Input::getKeyDown(wd::Key::Escape)) wd::Engine::current().quit();
    }
};

void playFirstLevel() {
    GameFlowData* hub = GameFlowData::gInstance();
    if (hub) hub->levelPrefab = gameCatalogue().level("Double Stairs");
    if (hub) hub->currentPlayMode = PlayMode::Normal;
    wd::Time::setTimeScale(1);
    wd::Engine::current().scenes().loadScene(kGameplay);
}

} // namespace

void buildMenu() {
    ensureGameBooted();
    buildBackdrop();
    const wd::Theme& theme = wd::Theme::current();
    wd::UIRoot* root = wd::UIRoot::create();
    wd::UISprite* panel = wd::UIBuilder::panel(&root->transform(), "MenuPanel", {380, 420});
    wd::Transform* p = &panel->transform();
    wd::Label* title = wd::UIBuilder::label(p, "Title", "[F5A623]Wreck[-]doll", theme.titleSize);
    title->fontStyle = wd::FontStyle::Bold;
    title->effect = wd::TextEffect::Shadow;
    title->transform().setLocalPosition({0, 160, 0});
    const wd::Vec2 size(300, theme.buttonHeight);
    wd::Button* play = wd::UIBuilder::button(p, "Play", "PLAY", size);
    play->transform().setLocalPosition({0, 80, 0});
    play->clicked.add(playFirstLevel);
    wd::Button* editor = wd::UIBuilder::button(p, "Editor", "Level editor", size, false);
    editor->transform().setLocalPosition({0, 10, 0});
    editor->clicked.add([] { wd::Engine::current().scenes().loadScene(kEditor); });
    wd::Button* replays = wd::UIBuilder::button(p, "Replays", "Replays", size, false);
    replays->transform().setLocalPosition({0, -60, 0});
    replays->clicked.add([] { wd::Engine::current().scenes().loadScene(kReplay); });
    wd::Button* quit = wd::UIBuilder::button(p, "Quit", "Quit", size, false);
    quit->transform().setLocalPosition({0, -130, 0});
    quit->clicked.add([] { wd::Engine::current().quit(); });
    wd::Label* hint = wd::UIBuilder::label(p, "Hint", "[F5A623]Enter[-] play   [F5A623]Esc[-] quit", theme.smallSize, theme.mutedText);
    hint->transform().setLocalPosition({0, -185, 0});
    wd::GameObject::create("MenuKeys")->addComponent<MenuKeys>()->play = play;
}

} // namespace scenes
