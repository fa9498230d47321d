/*
 * Shows the player's flag and name on a button that opens the rename pop-up. build() makes the
 * parts and fills them through Refresh(), which afterwards runs again on each enable and on each
 * OnlineUserManager change. The subscription lasts from onEnable() to onDisable(), with listening_
 * as its handle and 0 meaning none.
 */
#include "ui/UINameBar.h"

#include "dialogs/App.h"
#include "online/OnlineUserManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/Widget.h"
#include "ui/FlagPicture.h"
#include "ui/UIPopupRename.h"

namespace {
constexpr wd::Vec2 kSize{360, 50};
constexpr wd::Vec2 kFlagSize{48, 32};
const char kGuardTag = 0;
} // namespace

UINameBar* UINameBar::build(wd::Transform* parent) {
    const wd::Theme& th = wd::Theme::current();
    wd::Button* b = wd::UIBuilder::button(parent, "NameBar", "", kSize, false);
    auto* bar = b->gameObject().addComponent<UINameBar>();
    bar->button.reset(b);
    wd::Label* name = wd::UIBuilder::label(&b->transform(), "lblName", "", th.bodySize);
    name->fontStyle = wd::FontStyle::Bold;
    name->transform().setLocalPosition({24, 0, 0});
    bar->lblName.reset(name);
    wd::Ref<UINameBar> self(bar);
    b->clicked.add([self] {
        if (self) self->Click();
    });
    bar->Refresh();
    return bar;
}

void UINameBar::Refresh() {
    const std::string flag = OnlineUserManager::CountryFlagId();
    if (wd::Label* l = lblName.get()) l->setText(OnlineUserManager::UserName());
    // The name is set on each call, but the flag picture is rebuilt only for a new id. Testing
    // sprFlag as well makes the first call build one whatever the id.
    if (flag == shownFlag_ && sprFlag) return;
    if (wd::GameObject* old = sprFlag.get()) old->destroy();
    const int depth = wd::UIBuilder::depthAbove(&transform()) + 1;
    sprFlag.reset(FlagPicture::build(&transform(), flag, kFlagSize, {-kSize.x / 2 + 36, 0}, depth));
    shownFlag_ = flag;
}

void UINameBar::Click() {
    if (!App::CanClick(&kGuardTag, kClickGuard)) return;
    UIPopupRename::Show();
}

void UINameBar::onEnable() {
    if (!listening_) {
        wd::Ref<UINameBar> self(this);
        listening_ = OnlineUserManager::onChange.add([self] {
            if (self) self->Refresh();
        });
    }
    Refresh();
}

void UINameBar::onDisable() {
    if (listening_) OnlineUserManager::onChange.remove(listening_);
    // Back to 0, or the next onEnable() would not subscribe again.
    listening_ = 0;
}
