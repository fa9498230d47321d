/*
 * Lists the achievements as a column of tiles in a scroll view. The tiles are created once from
 * the service's pool; after that a change event or a new showing only refreshes them. While the
 * screen is shown, update watches the keyboard focus and scrolls when it lands on another tile's
 * button.
 */
#include "ui/UIAchievement.h"

#include "core/AchievementService.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/Widget.h"
#include "ui/AchievementItem.h"
#include "ui/MenuPanels.h"
#include "ui/ScreenStack.h"

#include <algorithm>

namespace {
constexpr float kViewHeight = 500;
constexpr float kStep = AchievementItem::kHeight + 10; // from one tile to the next
} // namespace

UIAchievement* UIAchievement::build(wd::Transform* parent) {
    UIAchievement* ui = menu::newScreen<UIAchievement>(parent, AchievementScreen::kPanel);
    // Below the coin counter on every screen shape from 4:3 on, as the level list.
    ui->transform().setLocalPosition({0, -30, 0});
    menu::ScreenFrame frame = menu::buildScreenFrame(*ui, {700, 600}, "Achievements", ScreenStack::GoBack);
    wd::ScrollView* view = wd::UIBuilder::scrollView(frame.panel, "Achievements", {660, kViewHeight});
    view->transform().setLocalPosition({0, -40, 0});
    view->getComponent<wd::UISprite>()->color = wd::Theme::current().field;
    ui->scrollView.reset(view);
    wd::ScrollBar* bar = wd::UIBuilder::scrollBar(frame.panel, "ScrollBar", view, kViewHeight);
    bar->transform().setLocalPosition({340, -40, 0});
    ui->scrollBar.reset(bar);
    wd::Transform* content = &view->content()->transform();
    // Raises the content's origin to the view's top edge, 250 above its centre. Tiles then run
    // downwards: the first is centred half a step below the edge, and each next one a full step
    // lower.
    content->setLocalPosition({0, kViewHeight / 2, 0});
    float y = -kStep / 2;
    for (const GameAchievement& a : AchievementService::Pool()) {
        AchievementItem* item = AchievementItem::create(content, a);
        item->transform().setLocalPosition({-8, y, 0});
        ui->items.emplace_back(item);
        y -= kStep;
    }
    ui->gameObject().setActive(true);
    return ui;
}

void UIAchievement::start() {
    wd::Ref<UIAchievement> self(this);
    // The id is kept so that onDestroy can remove the listener; 0 stands for none registered.
    changeListener_ = AchievementService::onAchievementChange.add([self] {
        if (self) self->Refresh();
    });
}

void UIAchievement::onDestroy() {
    if (changeListener_) AchievementService::onAchievementChange.remove(changeListener_);
    changeListener_ = 0;
}

void UIAchievement::Refresh() {
    for (auto& item : items)
        if (item) item->Refresh();
}

void UIAchievement::SShow() {
    Refresh();
    GameUI::SShow();
    // Forgetting the last focus makes the next update treat the focused button as new and scroll
    // to it, even if it is the same one as at the last showing.
    lastFocused_.reset();
    // The keys start on the first prize waiting, if any.
    auto ready = std::find_if(items.begin(), items.end(),
                              [](const wd::Ref<AchievementItem>& i) { return i && i->button && i->button->interactable(); });
    if (ready != items.end()) wd::KeyboardNavigation::focus((*ready)->button.get());
}

void UIAchievement::update() {
    if (IsShow) keepFocusInView();
}

void UIAchievement::keepFocusInView() {
    wd::Button* focused = wd::KeyboardNavigation::focused();
    // Scrolls only when the focus changes, so the player can still move the list by hand while a
    // button keeps the focus.
    if (focused == lastFocused_.get()) return;
    lastFocused_.reset(focused);
    auto it = std::find_if(items.begin(), items.end(),
                           [&](const wd::Ref<AchievementItem>& i) { return i && i->button.get() == focused; });
    if (focused && it != items.end()) menu::scrollIntoView(scrollView.get(), (*it)->getComponent<wd::Widget>());
}
