/*
 * Runs the menu's navigation: panels are built once and looked up by name, while the stack holds
 * light Screen objects that name a panel and show it. Opening goes through an optional connection
 * check and then place, which rearranges the stack, hides the old panel and shows the new one. The
 * panels must be built before start runs, since the first screens are placed there. Each frame,
 * update turns the back keys into a step down the stack unless the top screen handles them.
 */
#include "ui/ScreenStack.h"

#include "common/Hook.h"
#include "core/IDailyReward.h"
#include "dialogs/LoadingUI.h"
#include "dialogs/MessageBoxManager.h"
#include "online/InternetController.h"
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "progression/UIButtonCoin.h"
#include "ui/GameUI.h"
#include "ui/LoadUIAsync.h"
#include "ui/MenuReturn.h"
#include "ui/ScreenTable.h"
#include "ui/UIDailyReward.h"
#include "ui/UIMenu.h"

#include <algorithm>

void Screen::show(GameUI& panel) { panel.SShow(); }

void ScreenTable::add(std::string name, Builder build) { entries_.push_back({std::move(name), std::move(build)}); }

void ScreenStack::build(const ScreenTable& table) {
    WD_ASSERT(panels_.empty(), "the menu's panels are built once");
    for (const ScreenTable::Entry& entry : table.entries()) {
        GameUI* ui = entry.build(&transform());
        WD_ASSERT(ui && ui->gameObject().name() == entry.name, "a panel's object bears its table name");
        panels_.emplace_back(entry.name, wd::Ref<GameUI>(ui));
    }
}

// A linear search where the first match wins; null for an unknown name, which place, back and
// update each check for.
GameUI* ScreenStack::panel(const std::string& name) const {
    for (const auto& [n, ui] : panels_)
        if (n == name) return ui.get();
    return nullptr;
}

GameUI* ScreenStack::panelOf(const Screen& screen) const { return panel(screen.panelName()); }

std::vector<std::string> ScreenStack::names() const {
    std::vector<std::string> out;
    for (const auto& s : stack_) out.push_back(s->panelName());
    return out;
}

void ScreenStack::open(std::unique_ptr<Screen> screen) {
    if (!screen) return;
    if (!screen->needsConnection()) {
        place(std::move(screen));
        return;
    }
    // The check answers later (and says itself when there is no network).
    auto held = std::make_shared<std::unique_ptr<Screen>>(std::move(screen));
    // The answer may come after this object is gone, so the callback tests a Ref instead of using
    // a bare this. The shared_ptr lets a lambda that carries a unique_ptr still be copied.
    wd::Ref<ScreenStack> self(this);
    InternetController::Instance().CheckInternet([self, held](bool connected) {
        if (self && connected && *held) self->place(std::move(*held));
    });
}

void ScreenStack::place(std::unique_ptr<Screen> screen) {
    GameUI* next = panelOf(*screen);
    if (!next) {
        wd::Log::warning("The menu has no screen \"" + screen->panelName() + "\"");
        return;
    }
    if (top() && top()->panelName() == screen->panelName()) return;
    // Looked up before the erase below, which may destroy the screen that top() points to; the
    // panel itself stays, as panels_ holds it.
    GameUI* shown = top() ? panelOf(*top()) : nullptr;
    // With main, A, B on the stack, placing a new A erases the old A and B and leaves main, A.
    // When no screen has this panel, lower is end() and nothing is erased.
    auto lower = std::find_if(stack_.begin(), stack_.end(), [&](const auto& s) { return s->panelName() == screen->panelName(); });
    stack_.erase(lower, stack_.end());
    stack_.push_back(std::move(screen));
    if (shown) shown->HHide();
    stack_.back()->show(*next);
}

void ScreenStack::back() {
    if (stack_.size() < 2) return;
    GameUI* leaving = panelOf(*stack_.back());
    stack_.pop_back();
    if (leaving) leaving->HHide();
    if (GameUI* below = panelOf(*stack_.back())) stack_.back()->show(*below);
}

void ScreenStack::GoBack() {
    if (ScreenStack* stack = gInstance()) stack->back();
}

void ScreenStack::OpenFirstScreens() {
    if (UIButtonCoin* coin = UIButtonCoin::gInstance()) coin->ShowButton(true);
    MenuReturn* keeper = MenuReturn::Instance();
    // Taken before the reward check, so a waiting daily reward drops the page instead of leaving
    // it pending.
    std::unique_ptr<Screen> page = keeper ? keeper->TakePending() : nullptr;
    // The main screen is always the first; its panel is up already.
    stack_.push_back(std::make_unique<MainMenuScreen>());
    // A daily reward waiting wins over the page the last scene handed back to.
    if (IDailyReward* daily = Hook<IDailyReward>::peek(); daily && daily->ClaimToday()) {
        place(std::make_unique<DailyRewardScreen>());
        return;
    }
    if (GameUI* main = panelOf(*stack_.back())) stack_.back()->show(*main);
    if (page) open(std::move(page));
}

void ScreenStack::update() {
    const bool backKey = wd::Input::backDown();
    if (!backKey && !wd::Input::getKeyDown(wd::Key::Backspace)) return;
    // Nothing while a box, the working overlay or a scene load takes the keys.
    if (MessageBoxManager::IsShowing()) return;
    if (LoadingUI* l = LoadingUI::Instance(); l && l->IsShown()) return;
    if (LoadUIAsync* loader = LoadUIAsync::instance(); loader && loader->IsLoading()) return;
    Screen* screen = top();
    if (!screen) return;
    GameUI* shown = panelOf(*screen);
    if (stack_.size() > 1) {
        // A screen that returns true keeps its place, for example after closing something of its
        // own; one whose panel is missing is simply popped.
        if (!shown || !screen->back(*shown)) back();
        return;
    }
    // On the first screen only Esc or B counts (Backspace is a text key there).
    if (backKey && shown) screen->back(*shown);
}
