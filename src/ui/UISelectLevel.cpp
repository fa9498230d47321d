/*
 * Builds the scrolling list of level cards once and refreshes their state on each show. The cards
 * hang on a separate object inside the scroll content, and gridcheo moves that object sideways by
 * an amount taken from the content's height. The scroll view therefore handles only the vertical
 * movement, while update brings a newly focused card into view.
 */
#include "ui/UISelectLevel.h"

#include "core/GameFlowData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/Widget.h"
#include "ui/LevelCard.h"
#include "ui/MenuPanels.h"
#include "ui/ScreenStack.h"

#include <algorithm>

// Takes the resting positions that update measures from, so the content must already stand at its
// starting height.
void gridcheo::start() {
    x0_ = transform().localPosition().x;
    if (auto* c = scrollContent.get()) y0_ = c->transform().localPosition().y;
    started_ = true;
}

void gridcheo::update() {
    if (!started_ || !scrollContent) return;
    wd::Vec3 p = transform().localPosition();
    // Worked out from the resting position each frame, so no error builds up. Scrolling by one
    // card, 165, gives 165 * -0.17 = -28.05, which cancels the 28 of slant between two cards.
    p.x = x0_ + (scrollContent->transform().localPosition().y - y0_) * sen;
    transform().setLocalPosition(p);
}

UISelectLevel* UISelectLevel::build(wd::Transform* parent) {
    UISelectLevel* ui = menu::newScreen<UISelectLevel>(parent, LevelListScreen::kPanel);
    // Below the coin counter on every screen shape from 4:3 on.
    ui->transform().setLocalPosition({0, -30, 0});
    menu::ScreenFrame frame = menu::buildScreenFrame(*ui, {700, 600}, "Choose a level", ScreenStack::GoBack);
    wd::ScrollView* view = wd::UIBuilder::scrollView(frame.panel, "Levels", {660, 500});
    view->transform().setLocalPosition({0, -40, 0});
    ui->scrollView.reset(view);
    // In the panel's margin right of the view, clear of the slanted cards.
    wd::ScrollBar* bar = wd::UIBuilder::scrollBar(frame.panel, "ScrollBar", view, 500);
    bar->transform().setLocalPosition({340, -40, 0});
    ui->scrollBar.reset(bar);
    // An opaque well: the cards' alpha is multiplied by the view's.
    view->getComponent<wd::UISprite>()->color = wd::Theme::current().field;
    // The cards start at the top of the view.
    view->content()->transform().setLocalPosition({0, 240, 0});
    ui->BuildCards(view->content());
    ui->gameObject().setActive(true);
    return ui;
}

void UISelectLevel::BuildCards(wd::GameObject* content) {
    if (!cards.empty() || !content) return;
    GameFlowData* hub = GameFlowData::gInstance();
    if (!hub) return;
    wd::GameObject* slant = wd::GameObject::create("Slant", &content->transform());
    int index = 0;
    for (const auto& level : hub->levelList) {
        // Skipped levels do not advance index, so they leave no gap in the list.
        if (!level || level->price < 0) continue;
        LevelCard* card = LevelCard::create(&slant->transform(), level);
        // The first card is at x = -20, the second at 8 and 165 lower.
        card->transform().setLocalPosition(
            {float(index) * kSlant - 20, -float(index) * kCardStep - LevelCard::kHeight / 2 - 8, 0});
        cards.emplace_back(card);
        ++index;
    }
    auto* slide = slant->addComponent<gridcheo>();
    slide->scrollContent.reset(content);
}

void UISelectLevel::SShow() {
    GameUI::SShow();
    lastFocused_.reset(); // the first card, focused below, comes into view
    for (auto& card : cards)
        if (card) card->CheckState();
    if (!cards.empty() && cards.front()) wd::KeyboardNavigation::focus(cards.front()->button.get());
}

void UISelectLevel::update() {
    if (IsShow) keepFocusInView();
}

void UISelectLevel::keepFocusInView() {
    wd::Button* focused = wd::KeyboardNavigation::focused();
    if (focused == lastFocused_.get()) return;
    // Remembered even when the focus is not on a card, so returning to a card counts as a move and
    // scrolls again.
    lastFocused_.reset(focused);
    wd::ScrollView* view = scrollView.get();
    if (!focused || !view || !view->content()) return;
    auto it =
        std::find_if(cards.begin(), cards.end(), [&](const wd::Ref<LevelCard>& c) { return c && c->button.get() == focused; });
    if (it == cards.end()) return;
    menu::scrollIntoView(view, (*it)->getComponent<wd::Widget>());
}
