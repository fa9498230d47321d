/*
 * Builds one flag button with its picture and a hidden tick, and reports a tap with the flag's
 * code through a callback. The code stored by Set is what SetTick compares and Click sends, so the
 * owner updates the ticks by passing the chosen code to its items.
 */
#include "ui/UICountryFlagItem.h"

#include "dialogs/App.h"
#include "platform/core/GameObject.h"
#include "platform/render/ShapeMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "ui/FlagPicture.h"

namespace {
constexpr wd::Vec2 kSize{96, 72};
constexpr wd::Vec2 kFlagSize{72, 48};
} // namespace

UICountryFlagItem* UICountryFlagItem::build(wd::Transform* parent, const std::string& code) {
    const wd::Theme& th = wd::Theme::current();
    wd::Button* b = wd::UIBuilder::button(parent, "Flag_" + code, "", kSize, false);
    auto* item = b->gameObject().addComponent<UICountryFlagItem>();
    const int depth = wd::UIBuilder::depthAbove(&b->transform()) + 1;
    wd::GameObject* tick = wd::GameObject::create("groupTick", &b->transform());
    wd::ShapeStyle ring = wd::ShapeStyle::roundedRect(10).withOutline(4, th.success);
    // Unfilled, so that the ring frames the flag without covering it.
    ring.filled = false;
    wd::UIBuilder::shape(&tick->transform(), "Ring", ring, kSize, {0, 0}, th.success, depth + 5);
    wd::UIBuilder::shape(&tick->transform(), "Mark", wd::ShapeStyle::ellipse(), {22, 22}, {kSize.x / 2 - 8, kSize.y / 2 - 8},
                         th.success, depth + 6);
    tick->setActive(false);
    item->groupTick.reset(tick);
    wd::Ref<UICountryFlagItem> self(item);
    b->clicked.add([self] {
        if (self) self->Click();
    });
    item->Set(code);
    return item;
}

// Replaces the old picture, if any. The tick is not touched, so call SetTick again after changing
// the code.
void UICountryFlagItem::Set(const std::string& code) {
    _linkFlag = code;
    if (wd::GameObject* old = sprFlag.get()) old->destroy();
    sprFlag.reset(FlagPicture::build(&transform(), code, kFlagSize, {0, 0}, wd::UIBuilder::depthAbove(&transform()) + 1));
}

void UICountryFlagItem::SetTick(const std::string& chooseFlagId) {
    if (wd::GameObject* tick = groupTick.get()) tick->setActive(chooseFlagId == _linkFlag);
}

void UICountryFlagItem::Click() {
    // A tap that CanClick refuses is dropped, not sent later.
    if (!App::CanClick(this, kClickGuard)) return;
    if (onClickCallBack) onClickCallBack(_linkFlag);
}
