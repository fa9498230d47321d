/*
 * Assembles the whole menu scene in code: backdrop, music, coin counter, main screen, level list,
 * statistics, shop and the placeholder screens. Objects are created inactive, given their
 * references and callbacks, and only then switched on, so a component finds its fields filled when
 * it wakes. The screens hang under one ControllerUIMenu, and going from one to another runs
 * through its SwitchState; back buttons and the back key both ask it for the Menu state.
 * MenuController is made before the main screen, which takes its music source and gives it the
 * achievement badge.
 */
#include "ui/MenuScene.h"

#include "core/App.h"
#include "core/PhysicVisualMenu.h"
#include "core/StatsManager.h"
#include "dialogs/LoadingUI.h"
#include "dialogs/MessageBoxManager.h"
#include "dialogs/TweenManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PromptLabel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Theme.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "progression/UIButtonCoin.h"
#include "ui/ControllerUIMenu.h"
#include "ui/GameBoot.h"
#include "ui/LevelCard.h"
#include "ui/LoadUIAsync.h"
#include "ui/MenuBackground.h"
#include "ui/MenuController.h"
#include "ui/MenuIcon.h"
#include "ui/MenuPanels.h"
#include "ui/MenuShopUI.h"
#include "ui/SceneBackdrop.h"
#include "ui/UIMenu.h"
#include "ui/UISelectLevel.h"
#include "ui/UIStat.h"

namespace scenes {
namespace {

// The back action handed to the screens. It looks the controller up at the click, so it can be
// bound while the controller is still being set up, and does nothing if there is none.
void backToMain() {
    if (ControllerUIMenu* ui = ControllerUIMenu::gInstance()) ui->SwitchState(MenuUIState::Menu);
}

// Escape (or B) goes back to the main screen; on the main screen it closes the settings group, or
// asks before quitting. Nothing while a box, the working overlay or a scene load takes the keys.
class MenuKeys : public wd::Component {
public:
    void update() override {
        const bool back = wd::Input::backDown();
        // Backspace also leaves a sub-screen, but the test further down stops it on the main
        // screen, so it can neither close the settings group nor bring up the quit question.
        if (!back && !wd::Input::getKeyDown(wd::Key::Backspace)) return;
        if (MessageBoxManager::IsShowing()) return;
        if (LoadingUI* l = LoadingUI::Instance(); l && l->IsShown()) return;
        if (LoadUIAsync* loader = LoadUIAsync::instance(); loader && loader->IsLoading()) return;
        ControllerUIMenu* ui = ControllerUIMenu::gInstance();
        if (!ui) return;
        // One step at a time: leaving a sub-screen uses up this key press, so the same press can't
        // go on to the quit question.
        if (ui->GetCurrentState() != MenuUIState::Menu) {
            ui->SwitchState(MenuUIState::Menu);
            return;
        }
        if (!back) return;
        // The cast gives null if the stored screen is not a UIMenu; the settings step is then
        // skipped and the quit question follows.
        auto* main = dynamic_cast<UIMenu*>(ui->uiMenu.get());
        if (main && main->showGroupSetting) {
            main->ClickSetting();
            return;
        }
        if (MessageBoxManager* boxes = MessageBoxManager::Instance())
            boxes->ShowMessage(MessageBoxConfig()
                                   .SetText("Quit the game?")
                                   .SetOkButtonNormal(true)
                                   .SetOkButtonText("Quit")
                                   .SetCancelButton(true)
                                   .SetOnHideEndAction([](bool ok, const std::string&) {
                                       // The callback also runs for Cancel, with ok false, so the
                                       // flag must be tested before quitting.
                                       if (ok) wd::Engine::current().quit();
                                   }));
    }
};

// Makes a screen object that is switched off, with its component T already on it. The caller owes
// it a setActive(true) at the end, after the frame and references are in place; a screen left
// without it stays off.
template <class T>
T* newScreen(wd::Transform* parent, const std::string& name) {
    wd::GameObject* o = wd::GameObject::create(name, parent);
    o->setActive(false); // wakes once its frame is built
    return o->addComponent<T>();
}

// A placeholder needs no class of its own: a plain GameUI with the shared frame, whose Back button
// calls backToMain, is enough for the controller to show and hide it like the finished screens.
GameUI* comingSoon(wd::Transform* parent, const std::string& name, const std::string& title, const std::string& what) {
    GameUI* ui = newScreen<GameUI>(parent, name);
    menu::ScreenFrame frame = menu::buildScreenFrame(*ui, {620, 400}, title, backToMain);
    menu::fillComingSoon(frame, what);
    ui->gameObject().setActive(true);
    return ui;
}

void buildCoinCounter(wd::Transform* root) {
    const wd::Theme& th = wd::Theme::current();
    wd::GameObject* holder = wd::GameObject::create("CoinCounter", root);
    auto* anchor = holder->addComponent<wd::UIAnchor>();
    anchor->side = wd::UIAnchor::Side::TopRight;
    // Negative offsets from the top right corner move the counter left and down, into the screen.
    anchor->offset = {-120, -44};
    wd::UISprite* bg = wd::UIBuilder::panel(&holder->transform(), "Coins", {200, 52});
    wd::GameObject* icon = wd::GameObject::create("Icon", &bg->transform());
    icon->transform().setLocalPosition({-70, 0, 0});
    auto* disc = icon->addComponent<wd::UISprite>();
    disc->setShape(wd::ShapeStyle::ellipse().withOutline(2, wd::Color::bytes(150, 96, 10)));
    disc->color = wd::Color::bytes(255, 208, 64);
    disc->setSize({30, 30});
    // One depth above the plate, so that the disc is drawn over it.
    disc->depth = bg->depth + 1;
    wd::Label* value = wd::UIBuilder::label(&bg->transform(), "Value", "0", th.headingSize);
    value->fontStyle = wd::FontStyle::Bold;
    value->transform().setLocalPosition({15, 0, 0});
    // Switched off before UIButtonCoin is added and on again after its references and label
    // callback are set, so the component doesn't wake half configured.
    holder->setActive(false);
    auto* coin = holder->addComponent<UIButtonCoin>();
    coin->button.reset(&bg->gameObject());
    coin->flyParent.reset(icon);
    // The callback holds a Ref and tests it at each call, so setting the text does nothing when
    // the label is gone.
    wd::Ref<wd::Label> label(value);
    coin->setLabel = [label](const std::string& text) { if (label) label->setText(text); };
    holder->setActive(true);
}

// Builds a button that calls a UIMenu method given as a member pointer. The handler keeps a Ref to
// the screen and checks it at the click, so a button that outlives its screen does nothing.
wd::Button* menuButton(wd::Transform* parent, const std::string& name, const std::string& text, wd::Vec2 at, wd::Vec2 size,
                       void (UIMenu::*action)(), UIMenu* screen, bool primary = false) {
    wd::Button* b = wd::UIBuilder::button(parent, name, text, size, primary);
    b->transform().setLocalPosition({at.x, at.y, 0});
    wd::Ref<UIMenu> self(screen);
    b->clicked.add([self, action] { if (self) (self.get()->*action)(); });
    return b;
}

// The main screen doesn't use the shared frame: it is anchored to the left side, has no back
// button and gets a show tween but no hide tween. The controller must already have its bgMusic
// set, because the reference is copied near the end, and it receives the badge references in
// return.
UIMenu* buildMainScreen(wd::Transform* parent, MenuController* controller) {
    const wd::Theme& th = wd::Theme::current();
    UIMenu* ui = newScreen<UIMenu>(parent, "UIMenu");
    ui->startShown = true;
    wd::GameObject& screen = ui->gameObject();
    auto* anchor = screen.addComponent<wd::UIAnchor>();
    anchor->side = wd::UIAnchor::Side::Left;
    anchor->offset = {250, 0};
    wd::UISprite* panel = wd::UIBuilder::panel(&screen.transform(), "Panel", {440, 660});
    panel->raycastTarget = true;
    wd::Transform* p = &panel->transform();
    ui->_group.reset(&panel->gameObject());
    auto* show = screen.addComponent<TweenManager>();
    show->tweenTargets.reset(&panel->gameObject());
    // Must equal the tweenGroup of the fade below, or this manager won't play it.
    show->tweenGroup = 1;
    auto* fade = panel->gameObject().addComponent<wd::TweenAlpha>();
    fade->from = 0;
    fade->to = th.panel.a;
    fade->duration = 0.2f;
    fade->tweenGroup = 1;
    fade->setEnabled(false);
    ui->_tweenManagerSHOW.reset(show);

    wd::Label* title = wd::UIBuilder::label(p, "Title", "[F5A623]Wreck[-]doll", th.titleSize + 8);
    title->fontStyle = wd::FontStyle::Bold;
    title->effect = wd::TextEffect::Shadow;
    title->transform().setLocalPosition({0, 280, 0});
    ui->btnPlay.reset(menuButton(p, "Play", "PLAY", {0, 200}, {360, 72}, &UIMenu::ClickPlay, ui, true));
    ui->btnPlay->getComponentInChildren<wd::Label>(true)->setFontSize(th.headingSize);

    const wd::Vec2 small(174, 52);
    struct Entry {
        const char* name;
        const char* text;
        void (UIMenu::*action)();
    } entries[] = {
        {"Online", "Online levels", &UIMenu::ClickOnline},   {"Editor", "My levels", &UIMenu::ClickEditor},
        {"Achievement", "Achievements", &UIMenu::ClickAchievement}, {"Spin", "Spin wheel", &UIMenu::ClickSpin},
        {"Stat", "Statistics", &UIMenu::ClickStat},         {"Leaderboard", "Leaderboards", &UIMenu::ClickLeaderboard},
        {"CustomColor", "Colours", &UIMenu::ClickCustomColor}, {"Shop", "Shop", &UIMenu::ClickShop},
        {"OnlineBonus", "Online bonus", &UIMenu::ClickOnlineBonus}, {"Community", "Community", nullptr},
    };
    // Fills two columns row by row: even indices go left, odd ones right, and each pair moves down
    // 64. Index 5, Leaderboard, lands at x 92 and y 112 - 64 * 2 = -16. With buttons 174 by 52,
    // this leaves gaps of 10 across and 12 down.
    for (size_t i = 0; i < std::size(entries); ++i) {
        const float x = i % 2 == 0 ? -92.0f : 92.0f;
        const float y = 112.0f - 64.0f * float(i / 2);
        // A null action marks an entry that UIMenu doesn't handle. It gets a bare button, because
        // menuButton would bind the null member pointer and calling that is undefined.
        wd::Button* b = entries[i].action ? menuButton(p, entries[i].name, entries[i].text, {x, y}, small, entries[i].action, ui)
                                          : wd::UIBuilder::button(p, entries[i].name, entries[i].text, small, false);
        // Needed for the bare button, which has not been placed yet; for the others it repeats the
        // same position.
        b->transform().setLocalPosition({x, y, 0});
        // Community goes to MenuController instead, looked up at the click.
        if (!entries[i].action) b->clicked.add([] { if (MenuController* m = MenuController::Instance()) m->ClickCommunity(); });
        // The name is wrapped in a std::string to compare the characters; == on two C strings
        // would compare addresses. Renaming the entry in the table would silently drop the badge.
        if (std::string(entries[i].name) == "Achievement") {
            // The badge: how many achievements wait to be collected.
            wd::GameObject* badge = wd::GameObject::create("Badge", &b->transform());
            badge->transform().setLocalPosition({78, 20, 0});
            auto* dot = badge->addComponent<wd::UISprite>();
            dot->setShape(wd::ShapeStyle::ellipse());
            dot->color = th.danger;
            dot->setSize({26, 26});
            // Depth is taken from the button's own widget, so the dot stays above it even if the
            // builder's depths change.
            dot->depth = b->getComponent<wd::Widget>()->depth + 2;
            wd::Label* count = wd::UIBuilder::label(&badge->transform(), "Count", "0", th.smallSize);
            count->fontStyle = wd::FontStyle::Bold;
            // Starts hidden with a count of 0; the controller gets the references it needs to fill
            // and show it.
            badge->setActive(false);
            controller->achievementBadge.reset(badge);
            controller->achievementBadgeLabel.reset(count);
        }
    }
    // The last row: the settings cog with its group, and Quit.
    wd::Button* quit = wd::UIBuilder::button(p, "Quit", "Quit", {130, 52}, false);
    quit->transform().setLocalPosition({122, -250, 0});
    quit->clicked.add([] {
        if (MessageBoxManager* boxes = MessageBoxManager::Instance())
            boxes->ShowMessage(MessageBoxConfig().SetText("Quit the game?").SetOkButtonNormal(true).SetOkButtonText("Quit")
                                   .SetCancelButton(true).SetOnHideEndAction([](bool ok, const std::string&) {
                                       if (ok) wd::Engine::current().quit();
                                   }));
    });

    // The cog sits at x -170 and the toggles of the group at -96 and -96 + 76 = -20, which leaves
    // Quit, centred at 122 and 130 wide, free from x 57 on.
    wd::Button* cog = menuButton(p, "Settings", "", {-170, -250}, {56, 56}, &UIMenu::ClickSetting, ui);
    wd::GameObject* cogIcon = wd::GameObject::create("Icon", &cog->transform());
    auto* cogDraw = cogIcon->addComponent<MenuIcon>();
    cogDraw->color = th.text;
    cogDraw->depth = cog->getComponent<wd::Widget>()->depth + 1;
    cogDraw->setIcon("settings");

    wd::GameObject* group = wd::GameObject::create("GroupSetting", p);
    group->transform().setLocalPosition({-96, -250, 0});
    // Adds one icon button to the group and stores its MenuIcon in the screen's field passed by
    // reference. Unlike the cog, it gets no picture here, so the screen has to choose one through
    // that reference.
    auto addToggle = [&](const char* name, float x, void (UIMenu::*action)(), wd::Ref<MenuIcon>& icon) {
        wd::Button* b = menuButton(&group->transform(), name, "", {x, 0}, {64, 56}, action, ui);
        wd::GameObject* io = wd::GameObject::create("Icon", &b->transform());
        auto* draw = io->addComponent<MenuIcon>();
        draw->color = th.text;
        draw->depth = b->getComponent<wd::Widget>()->depth + 1;
        icon.reset(draw);
    };
    addToggle("Sound", 0, &UIMenu::ClickSound, ui->sprSound);
    addToggle("Slow", 76, &UIMenu::ClickSlow, ui->sprSlow);
    // Two scale tweens on the same object, kept apart by group: 1 grows it on opening, 2 shrinks
    // it on closing. The two managers below select them by the same numbers.
    auto* pop = group->addComponent<wd::TweenScale>();
    pop->from = {0.6f, 0.6f, 1};
    pop->to = {1, 1, 1};
    pop->duration = 0.15f;
    pop->tweenGroup = 1;
    pop->setEnabled(false);
    auto* shrink = group->addComponent<wd::TweenScale>();
    shrink->from = {1, 1, 1};
    shrink->to = {0.6f, 0.6f, 1};
    shrink->duration = 0.12f;
    shrink->tweenGroup = 2;
    shrink->setEnabled(false);
    auto* showSetting = group->addComponent<TweenManager>();
    showSetting->tweenGroup = 1;
    auto* hideSetting = group->addComponent<TweenManager>();
    hideSetting->tweenGroup = 2;
    // Set on the closing manager only: the group is to be switched off once it has shrunk, while
    // after opening it must stay on.
    hideSetting->stopAction = TweenManager::StopAction::Disable;
    ui->groupSetting.reset(group);
    ui->tmShowSetting.reset(showSetting);
    ui->tmHideSetting.reset(hideSetting);
    const std::string keys = "[F5A623]Arrows[-] choose   [F5A623]Enter[-] press   [F5A623]Esc[-] back";
    wd::Label* hint = wd::UIBuilder::label(p, "Hint", keys, th.smallSize, th.mutedText);
    // The hint has a keyboard text and a gamepad text; the label starts with the keyboard one and
    // PromptLabel is given both.
    wd::PromptLabel::attach(hint, keys, "[F5A623]D-pad[-] choose   [F5A623]A[-] press   [F5A623]B[-] back");
    hint->transform().setLocalPosition({0, -306, 0});
    ui->bgMusic = controller->bgMusic;
    // Last step: from here the screen may wake, with the settings group, the managers and the
    // music in place.
    screen.setActive(true);
    return ui;
}

// The list keeps its scroll view in the screen's field and has the cards built into the view's
// content while the screen is still off.
UISelectLevel* buildLevelList(wd::Transform* parent) {
    UISelectLevel* ui = newScreen<UISelectLevel>(parent, "UISelectLevel");
    // Below the coin counter on every screen shape from 4:3 on.
    ui->transform().setLocalPosition({0, -30, 0});
    menu::ScreenFrame frame = menu::buildScreenFrame(*ui, {700, 600}, "Choose a level", backToMain);
    wd::ScrollView* view = wd::UIBuilder::scrollView(frame.panel, "Levels", {660, 500});
    view->transform().setLocalPosition({0, -40, 0});
    ui->scrollView.reset(view);
    // An opaque well: the cards' alpha is multiplied by the view's.
    view->getComponent<wd::UISprite>()->color = wd::Theme::current().field;
    // The cards start at the top of the view.
    view->content()->transform().setLocalPosition({0, 240, 0});
    ui->BuildCards(view->content());
    ui->gameObject().setActive(true);
    return ui;
}

// Makes one row per entry of StatsManager::PageOrder() and appends its value label to ui->values
// in the same order. Index i in values therefore belongs to index i in the page order, and code
// that fills in the numbers must rely on that. The labels read 0 until then.
UIStat* buildStats(wd::Transform* parent) {
    const wd::Theme& th = wd::Theme::current();
    UIStat* ui = newScreen<UIStat>(parent, "UIStat");
    menu::ScreenFrame frame = menu::buildScreenFrame(*ui, {820, 560}, "Statistics", backToMain);
    const auto& order = StatsManager::PageOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        // The first nine rows go left and the rest right, starting again from the top. Index 8 is
        // the last on the left at y 170 - 46 * 8 = -198; index 12 is the fourth on the right at y
        // 170 - 46 * 3 = 32.
        const bool right = i >= 9;
        const float x = right ? 200.0f : -200.0f;
        const float y = 170.0f - 46.0f * float(right ? i - 9 : i);
        wd::UISprite* row = wd::UIBuilder::panel(frame.panel, order[i], {370, 40});
        row->color = th.field.withAlpha(0.7f);
        row->transform().setLocalPosition({x, y, 0});
        wd::Label* caption = wd::UIBuilder::label(&row->transform(), "Caption", UIStat::Caption(order[i]), th.smallSize, th.mutedText);
        caption->alignment = wd::TextAlign::Left;
        // With the pivot on the left edge, captions of any length start at the same x. The value
        // is pivoted on its right edge for the same reason, and both keep 15 units from the ends
        // of the 370 wide row.
        caption->pivot = {0, 0.5f};
        caption->transform().setLocalPosition({-170, 0, 0});
        wd::Label* value = wd::UIBuilder::label(&row->transform(), "Value", "0", th.bodySize);
        value->fontStyle = wd::FontStyle::Bold;
        value->alignment = wd::TextAlign::Right;
        value->pivot = {1, 0.5f};
        value->transform().setLocalPosition({170, 0, 0});
        ui->values.emplace_back(value);
    }
    ui->gameObject().setActive(true);
    return ui;
}

} // namespace

// The order matters: booting comes first, the controller and its music before the main screen, and
// the parent of the screens is switched on after they are all stored.
void buildMenu() {
    ensureGameBooted();
    LoadUIAsync::Ensure();
    // Sets normal speed and a step of 0.02 s, 50 physics steps per second, whatever values were in
    // force before.
    wd::Time::setTimeScale(1);
    wd::Time::setFixedDeltaTime(0.02f);
    buildBackdrop(kMenuViewSize);
    PhysicVisualMenu* crash = buildMenuBackground();

    wd::GameObject* controllerObject = wd::GameObject::create("MenuController");
    auto* music = controllerObject->addComponent<wd::AudioSource>();
    music->loop = true;
    auto* controller = controllerObject->addComponent<MenuController>();
    // Must come before buildMainScreen, which copies this reference; set later, the main screen
    // would keep an empty one.
    controller->bgMusic.reset(music);

    wd::UIRoot* root = wd::UIRoot::create("MenuUI");
    wd::Transform* top = &root->transform();
    buildCoinCounter(top);
    wd::GameObject* screens = wd::GameObject::create("ControllerUIMenu", top);
    // The screens below switch themselves on while this parent is still off. It is switched on
    // after the last reference is stored, so ControllerUIMenu doesn't wake with some of its
    // screens missing.
    screens->setActive(false);
    auto* states = screens->addComponent<ControllerUIMenu>();
    wd::Transform* s = &screens->transform();
    UIMenu* main = buildMainScreen(s, controller);
    // The background may give no crash, or one without a timeline. The Ref is then empty and
    // startBackground does nothing, so the main screen can call it without a check.
    wd::Ref<MenuCrashTimeline> timeline(crash ? crash->getComponent<MenuCrashTimeline>() : nullptr);
    main->startBackground = [timeline] { if (timeline) timeline->Play(); };
    states->uiMenu.reset(main);
    states->uiSelectLevel.reset(buildLevelList(s));
    states->uiStat.reset(buildStats(s));
    states->uiDailyReward.reset(comingSoon(s, "UIDailyReward", "Daily reward", "A coin gift for every day you play."));
    states->uiSpin.reset(comingSoon(s, "UISpin", "Spin wheel", "Spin the wheel for coins and prizes."));
    states->uiAchievement.reset(comingSoon(s, "UIAchievement", "Achievements", "Goals to reach and rewards to collect."));
    states->uiOnlineLevel.reset(comingSoon(s, "UIOnlineLevel", "Online levels", "Play the levels other players share."));
    states->uiEditorLevel.reset(comingSoon(s, "UIEditorLevel", "My levels", "Build your own levels and share them."));
    states->uiCustomColor.reset(comingSoon(s, "UICustomColor", "Colours", "Choose the colours of your world."));
    states->uiOnlineBonus.reset(comingSoon(s, "UIOnlineBonus", "Online bonus", "Coins for playing online levels."));
    states->uiLeaderboard.reset(comingSoon(s, "UILeaderboard", "Leaderboards", "The best players of each level, season by season."));
    states->uiShop.reset(MenuShopUI::build(s, backToMain));
    screens->setActive(true);
    // The key handler gets its own object outside the UI root, so switching screens on and off
    // doesn't stop it.
    wd::GameObject::create("MenuKeys")->addComponent<MenuKeys>();
}

} // namespace scenes
