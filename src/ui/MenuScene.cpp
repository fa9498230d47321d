/*
 * Assembles the main menu scene: game services and normal time first, then the backdrop and its
 * crash, the controller with its music source, and finally the UI. The screens' parent object
 * stays inactive while the stack builds its panels and the main screen receives the callback that
 * launches the crash. Activating it is the last step, when everything the screens use is in place.
 */
#include "ui/MenuScene.h"

#include "ui/PhysicVisualMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "progression/UIButtonCoin.h"
#include "ui/GameBoot.h"
#include "ui/LoadUIAsync.h"
#include "ui/MenuBackground.h"
#include "ui/MenuController.h"
#include "ui/SceneBackdrop.h"
#include "ui/ScreenStack.h"
#include "ui/ScreenTable.h"
#include "ui/UIMenu.h"

namespace scenes {
namespace {

void buildCoinCounter(wd::Transform* root) {
    const wd::Theme& th = wd::Theme::current();
    wd::GameObject* holder = wd::GameObject::create("CoinCounter", root);
    auto* anchor = holder->addComponent<wd::UIAnchor>();
    anchor->side = wd::UIAnchor::Side::TopRight;
    // With the 200 by 52 panel centred on this point, its right edge ends 20 from the screen's
    // side and its top edge 18 from the top.
    anchor->offset = {-120, -44};
    wd::UISprite* bg = wd::UIBuilder::panel(&holder->transform(), "Coins", {200, 52});
    wd::GameObject* icon = wd::GameObject::create("Icon", &bg->transform());
    icon->transform().setLocalPosition({-70, 0, 0});
    auto* disc = icon->addComponent<wd::UISprite>();
    disc->setShape(wd::ShapeStyle::ellipse().withOutline(2, wd::Color::bytes(150, 96, 10)));
    disc->color = wd::Color::bytes(255, 208, 64);
    disc->setSize({30, 30});
    disc->depth = bg->depth + 1;
    wd::Label* value = wd::UIBuilder::label(&bg->transform(), "Value", "0", th.headingSize);
    value->fontStyle = wd::FontStyle::Bold;
    value->transform().setLocalPosition({15, 0, 0});
    // Inactive while UIButtonCoin is added, so that the component wakes only after its button, fly
    // target and label callback are set.
    holder->setActive(false);
    auto* coin = holder->addComponent<UIButtonCoin>();
    coin->button.reset(&bg->gameObject());
    coin->flyParent.reset(icon);
    // The callback keeps a checked reference instead of the raw pointer, since it may be called
    // after the label is gone.
    wd::Ref<wd::Label> label(value);
    coin->setLabel = [label](const std::string& text) {
        if (label) label->setText(text);
    };
    holder->setActive(true);
}

} // namespace

void buildMenu() {
    ensureGameBooted();
    LoadUIAsync::Ensure();
    wd::Time::setTimeScale(1);
    wd::Time::setFixedDeltaTime(0.02f);
    buildBackdrop(kMenuViewSize);
    PhysicVisualMenu* crash = buildMenuBackground();

    wd::GameObject* controllerObject = wd::GameObject::create("MenuController");
    auto* music = controllerObject->addComponent<wd::AudioSource>();
    music->loop = true;
    auto* controller = controllerObject->addComponent<MenuController>();
    controller->bgMusic.reset(music);

    wd::UIRoot* root = wd::UIRoot::create("MenuUI");
    wd::Transform* top = &root->transform();
    buildCoinCounter(top);
    wd::GameObject* screens = wd::GameObject::create("Screens", top);
    screens->setActive(false);
    auto* stack = screens->addComponent<ScreenStack>();
    ScreenTable table;
    registerMenuScreens(table);
    stack->build(table);
    // The crash or its timeline may be absent; the reference is then empty and the launch callback
    // does nothing.
    wd::Ref<MenuCrashTimeline> timeline(crash ? crash->getComponent<MenuCrashTimeline>() : nullptr);
    if (UIMenu* main = stack->panelAs<UIMenu>(MainMenuScreen::kPanel))
        main->startBackground = [timeline] {
            if (timeline) timeline->Play();
        };
    screens->setActive(true);
}

} // namespace scenes
