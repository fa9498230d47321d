/*
 * Shows a full-screen working overlay with a spinner, a text and a Cancel button that appears only
 * after a delay. Ensure finds or makes the single instance, and onAwake builds the widgets hidden.
 * Show starts the delay routine and Hide stops it; the button and the back key both end in
 * ClickCancel.
 */
#include "dialogs/LoadingUI.h"

#include "dialogs/DialogText.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace {

// In front of the message boxes: a box asked for while working waits behind the overlay.
constexpr int kDepth = 2000;

// Adds to the depths instead of replacing them, so widgets keep their order among themselves. A
// second call on the same tree would raise it again.
void setDepthUnder(wd::GameObject& o, int base) {
    for (wd::Widget* w : o.getComponentsInChildren<wd::Widget>(true)) w->depth += base;
}

} // namespace

LoadingUI* LoadingUI::Ensure() {
    if (LoadingUI* live = Instance()) return live;
    wd::UIRoot* root = wd::UIRoot::create("LoadingUI");
    return root->gameObject().addComponent<LoadingUI>();
}

void LoadingUI::onAwake() {
    if (group) return; // wired by whoever made it
    const wd::Theme& th = wd::Theme::current();
    wd::GameObject* g = wd::GameObject::create("Group", &transform());
    auto* dim = g->addComponent<wd::UISprite>();
    dim->setSize({6000, 6000});
    dim->color = th.overlay;
    dim->raycastTarget = true; // nothing below takes taps while working
    g->addComponent<wd::NavigationScope>();
    wd::UISprite* panel = wd::UIBuilder::panel(&g->transform(), "Panel", {520, 230});
    wd::GameObject* spin = wd::GameObject::create("Spinner", &panel->transform());
    spin->transform().setLocalPosition({0, 55, 0});
    for (int i = 0; i < 8; ++i) {
        wd::GameObject* dot = wd::GameObject::create("Dot", &spin->transform());
        // Eight steps of 0.785398 radians make a full turn, so the dots are evenly spaced on a
        // circle of radius 24.
        const float a = float(i) * 0.785398f;
        dot->transform().setLocalPosition({std::cos(a) * 24, std::sin(a) * 24, 0});
        auto* s = dot->addComponent<wd::UISprite>();
        s->setShape(wd::ShapeStyle::ellipse());
        s->setSize({10, 10});
        // Opacity climbs from 0.25 on the first dot to 1 on the last, which makes the turning
        // visible.
        s->color = th.primary.withAlpha(0.25f + 0.75f * float(i) / 7.0f);
        s->depth = 2;
    }
    spinner_.reset(spin);
    wd::Label* text = wd::UIBuilder::label(&panel->transform(), "Text", "Loading...", th.bodySize);
    text->overflow = wd::Label::Overflow::Wrap;
    text->setWidth(460);
    text->transform().setLocalPosition({0, -5, 0});
    wd::Button* cancel = wd::UIBuilder::button(&panel->transform(), "Cancel", "Cancel", {220, th.buttonHeight}, false);
    cancel->transform().setLocalPosition({0, -70, 0});
    // The handler holds a checked reference, so a click after this component is gone does nothing.
    wd::Ref<LoadingUI> self(this);
    cancel->clicked.add([self] {
        if (self) self->ClickCancel();
    });
    // Runs once the whole tree exists, because widgets added later would miss the offset. A dot
    // goes from depth 2 to 2002.
    setDepthUnder(*g, kDepth);
    group.reset(g);
    lblText.reset(text);
    btnCancel.reset(cancel);
    cancel->gameObject().setActive(false);
    g->setActive(false);
}

// Calling this while the overlay is already up hides Cancel again and restarts its delay. The text
// and cancel action stay as last set.
void LoadingUI::Show() {
    if (group) group->setActive(true);
    if (btnCancel) btnCancel->gameObject().setActive(false);
    if (pendingCancel_) stopRoutine(pendingCancel_);
    pendingCancel_ = startRoutine(showCancelLater());
}

wd::Routine LoadingUI::showCancelLater() {
    co_await wd::realSeconds(kCancelDelaySeconds);
    // Zero means no delay is running, so later calls to Show or Hide won't try to stop this
    // finished routine.
    pendingCancel_ = 0;
    if (btnCancel) {
        btnCancel->gameObject().setActive(true);
        wd::KeyboardNavigation::focus(btnCancel.get());
    }
}

void LoadingUI::ShowWithCancelAction(const std::string& text, std::function<void()> onCancel) {
    wd::Log::debug("Show Loading: " + text);
    Show();
    if (lblText) lblText->setText(dialogs::localize(text));
    onClickCancel = std::move(onCancel);
}

void LoadingUI::Hide() {
    wd::Log::debug("Hide Loading");
    if (group) group->setActive(false);
    if (pendingCancel_) stopRoutine(pendingCancel_);
    pendingCancel_ = 0;
}

void LoadingUI::ClickCancel() {
    // The action is copied and run after hiding, so it may show the overlay again with a new
    // action without replacing the function being run or having its overlay closed.
    std::function<void()> action = onClickCancel;
    Hide();
    if (action) action();
}

bool LoadingUI::IsShown() const { return group && group->activeSelf(); }
bool LoadingUI::CancelShown() const { return IsShown() && btnCancel && btnCancel->gameObject().activeSelf(); }

void LoadingUI::update() {
    if (!IsShown()) return;
    if (auto* s = spinner_.get())
        s->transform().setLocalRotation(wd::Quat(wd::Vec3(0, 0, -float(wd::Time::realtimeSinceStartup()) * 5.0f)));
    // The back key counts only once Cancel is visible, so it can't skip the delay.
    if (CancelShown() && wd::Input::backDown()) ClickCancel();
}
