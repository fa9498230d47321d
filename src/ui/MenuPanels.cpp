/*
 * Builds the frame the menu's screens share, plus small helpers for filling it. buildScreenFrame()
 * puts the tweens on the panel and two TweenManagers on the screen's object, then hands both
 * managers to the GameUI, which can so play the show or the hide. Callers add their content under
 * the returned panel. For scrolling, shiftIntoView() only measures and scrollIntoView() applies
 * the result.
 */
#include "ui/MenuPanels.h"

#include "dialogs/App.h"
#include "dialogs/TweenManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Theme.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "ui/GameUI.h"

namespace menu {

namespace {
// Show and hide tweens sit on the same panel object, so these numbers must differ for a manager to
// pick its own set.
constexpr float kShowGroup = 1, kHideGroup = 2;
// Only the address matters, as the key of the click guard; the value is not read.
const char kBackTag = 0;
} // namespace

ScreenFrame buildScreenFrame(GameUI& ui, wd::Vec2 size, const std::string& titleText, std::function<void()> onBack,
                             float backGuard) {
    const wd::Theme& th = wd::Theme::current();
    wd::GameObject& screen = ui.gameObject();
    wd::UISprite* panel = wd::UIBuilder::panel(&screen.transform(), "Panel", size);
    panel->raycastTarget = true;
    wd::GameObject& group = panel->gameObject();
    ScreenFrame frame;
    frame.panel = &panel->transform();

    frame.title = wd::UIBuilder::label(frame.panel, "Title", titleText, th.headingSize);
    frame.title->fontStyle = wd::FontStyle::Bold;
    frame.title->effect = wd::TextEffect::Shadow;
    frame.title->transform().setLocalPosition({0, size.y / 2 - 42, 0});
    if (onBack) {
        frame.back = wd::UIBuilder::button(frame.panel, "Back", "Back", {130, 46}, false);
        // The centre lies 85 in from the left edge and half the button's width is 65, which leaves
        // a margin of 20.
        frame.back->transform().setLocalPosition({-size.x / 2 + 85, size.y / 2 - 42, 0});
        // One guard for every back button: they sit at the same place on each screen, so a double
        // tap would otherwise meet the next screen's back button too.
        frame.back->clicked.add([backGuard, onBack = std::move(onBack)] {
            if (App::CanClick(&kBackTag, backGuard)) onBack();
        });
    }

    // Show: fade in while rising a little; hide: fade out.
    auto* fadeIn = group.addComponent<wd::TweenAlpha>();
    fadeIn->from = 0;
    // Fading to the theme's own alpha rather than 1 keeps a translucent panel translucent.
    fadeIn->to = th.panel.a;
    fadeIn->duration = 0.2f;
    fadeIn->tweenGroup = kShowGroup;
    // Each tween is built disabled, so that it waits for its manager instead of playing during
    // construction.
    fadeIn->setEnabled(false);
    auto* rise = group.addComponent<wd::TweenPosition>();
    rise->from = {0, -24, 0};
    rise->to = {0, 0, 0};
    rise->duration = 0.2f;
    rise->tweenGroup = kShowGroup;
    rise->setEnabled(false);
    auto* fadeOut = group.addComponent<wd::TweenAlpha>();
    fadeOut->from = th.panel.a;
    fadeOut->to = 0;
    fadeOut->duration = 0.12f;
    fadeOut->tweenGroup = kHideGroup;
    fadeOut->setEnabled(false);
    auto* show = screen.addComponent<TweenManager>();
    show->tweenTargets.reset(&group);
    show->tweenGroup = kShowGroup;
    auto* hide = screen.addComponent<TweenManager>();
    hide->tweenTargets.reset(&group);
    hide->tweenGroup = kHideGroup;
    ui._group.reset(&group);
    ui._tweenManagerSHOW.reset(show);
    ui._tweenManagerHIDE.reset(hide);
    return frame;
}

float shiftIntoView(wd::ScrollView* view, const wd::Widget* item) {
    wd::Widget* viewWidget = view ? view->getComponent<wd::Widget>() : nullptr;
    if (!viewWidget || !item) return 0;
    // Edges are worked out from centres, with y growing upwards. For a view centred at 0 and 400
    // high, the edges are 200 and -200; an item 60 high centred at -230 has its bottom at -260, so
    // the result is 60 and the content moves up.
    const float viewTop = viewWidget->uiCenter().y + viewWidget->height() / 2;
    const float viewBottom = viewTop - viewWidget->height();
    const float itemTop = item->uiCenter().y + item->height() / 2;
    const float itemBottom = itemTop - item->height();
    // The top is tested first, so an item sticking out at both ends gets its top lined up.
    if (itemTop > viewTop) return viewTop - itemTop;
    if (itemBottom < viewBottom) return viewBottom - itemBottom;
    return 0;
}

void scrollIntoView(wd::ScrollView* view, const wd::Widget* item) {
    const float shift = shiftIntoView(view, item);
    // A null view yields a shift of 0, so this test has to come before view->content() is reached.
    if (shift == 0 || !view->content()) return;
    wd::Transform& content = view->content()->transform();
    wd::Vec3 p = content.localPosition();
    p.y += shift;
    content.setLocalPosition(p);
}

wd::UISprite* coinIcon(wd::Transform* parent, wd::Vec2 at, int depth) {
    return wd::UIBuilder::shape(parent, "Coin", wd::ShapeStyle::ellipse().withOutline(2, wd::Color::bytes(150, 96, 10)), {20, 20},
                                at, wd::Color::bytes(255, 208, 64), depth);
}

void fillComingSoon(const ScreenFrame& frame, const std::string& what) {
    const wd::Theme& th = wd::Theme::current();
    wd::Label* soon = wd::UIBuilder::label(frame.panel, "ComingSoon", "[F5A623]Coming soon[-]", th.titleSize);
    soon->fontStyle = wd::FontStyle::Bold;
    soon->transform().setLocalPosition({0, 20, 0});
    wd::Label* text = wd::UIBuilder::label(frame.panel, "Message", what, th.bodySize, th.mutedText);
    text->overflow = wd::Label::Overflow::Wrap;
    // The width is what wrapping works against: a longer note takes more lines instead of running
    // wider.
    text->setWidth(460);
    text->transform().setLocalPosition({0, -50, 0});
}

} // namespace menu
