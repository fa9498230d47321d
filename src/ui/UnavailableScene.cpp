/*
 * Puts up a small stand-alone panel with the given title, a fixed message and a button to the
 * menu. A helper component watches the keys each frame and clicks that same button, so both ways
 * out run one handler.
 */
#include "ui/UnavailableScene.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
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

class BackKeys : public wd::Component {
public:
    // Set right after the component is added; while it is null the keys do nothing.
    wd::Button* back = nullptr;
    void update() override {
        if (back &&
            (wd::Input::backDown() || wd::Input::getKeyDown(wd::Key::Backspace) || wd::Input::getKeyDown(wd::Key::Return)))
            back->click();
    }
};

} // namespace

void buildUnavailable(const std::string& titleText) {
    // Booting comes before the backdrop and the panel are made, so that they are built in a game
    // already set up.
    ensureGameBooted();
    buildBackdrop();
    const wd::Theme& theme = wd::Theme::current();
    wd::UIRoot* root = wd::UIRoot::create();
    wd::UISprite* panel = wd::UIBuilder::panel(&root->transform(), "UnavailablePanel", {560, 260});
    wd::Transform* p = &panel->transform();
    wd::Label* title = wd::UIBuilder::label(p, "Title", titleText, theme.headingSize);
    title->fontStyle = wd::FontStyle::Bold;
    title->transform().setLocalPosition({0, 80, 0});
    wd::Label* text =
        wd::UIBuilder::label(p, "Message", "This part of the game is not available yet.", theme.bodySize, theme.mutedText);
    text->transform().setLocalPosition({0, 20, 0});
    wd::Button* back = wd::UIBuilder::button(p, "Back", "Back to the menu", {300, theme.buttonHeight});
    back->transform().setLocalPosition({0, -60, 0});
    back->clicked.add([] { goTo(kMenu); });
    // The component sits on an object of its own and only borrows the button, which must stay
    // alive as long as the keys are watched.
    wd::GameObject::create("BackKeys")->addComponent<BackKeys>()->back = back;
}

} // namespace scenes
