/*
 * Builds the card of an online level and keeps it in step with the level it is given. build
 * creates the parts once, and SetLevel can then be called again and again to reuse the card for
 * another level. The texts appear at once while the preview is loaded in the background, and a
 * counter raised by each SetLevel tells a late answer from the current one. The heart follows a
 * shared favourite event, which the card listens to from build until onDestroy.
 */
#include "ui/OnlineLevelItemUI.h"

#include "online/OnlineLevelCache.h"
#include "online/OnlineLevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Image.h"
#include "platform/render/ShapeMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
wd::Label* line(wd::Transform* parent, const char* name, float y, int size, wd::Color color) {
    wd::Label* l = wd::UIBuilder::label(parent, name, "", size, color);
    l->transform().setLocalPosition({0, y, 0});
    return l;
}
} // namespace

// The clamp keeps the text to a few characters, well within the buffer: 7.26 gives "5.0" and -1
// gives "0.0".
std::string OnlineLevelItemUI::FormatRate(double rate) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", std::clamp(rate, 0.0, 5.0));
    return text;
}

OnlineLevelItemUI* OnlineLevelItemUI::build(wd::Transform* parent, const std::string& name) {
    const wd::Theme& th = wd::Theme::current();
    wd::Button* b = wd::UIBuilder::button(parent, name, "", {kWidth, kHeight}, false);
    // The component sits on the button's own object, so the whole card is the tap target.
    auto* item = b->gameObject().addComponent<OnlineLevelItemUI>();
    item->button.reset(b);
    wd::Transform* t = &b->transform();
    const int depth = wd::UIBuilder::depthAbove(t) + 1;
    item->sprLevelImage.reset(
        wd::UIBuilder::shape(t, "sprLevelImage", wd::ShapeStyle::rect(), kPreviewSize, {0, 38}, th.field, depth));
    // Eight dots 0.785 radians (about 45 degrees) apart close a ring of radius 14. Their alpha
    // climbs from 0.25 to 0.88, which makes the turning visible.
    wd::GameObject* loading = wd::GameObject::create("sprLoading", t);
    loading->transform().setLocalPosition({0, 38, 0});
    // The loading mark: a ring of dots growing brighter, turned while it shows.
    for (int i = 0; i < 8; ++i)
        wd::UIBuilder::shape(&loading->transform(), "Dot", wd::ShapeStyle::ellipse(), {8, 8},
                             {14 * std::cos(float(i) * 0.785f), 14 * std::sin(float(i) * 0.785f)},
                             th.text.withAlpha(0.25f + 0.09f * float(i)), depth + 1);
    item->sprLoading.reset(loading);
    item->lblNoPreview.reset(line(t, "lblNoPreview", 38, th.smallSize, th.mutedText));
    // The text lies over the middle of the preview, so it must draw above it.
    item->lblNoPreview->depth = depth + 1;
    item->lblLevelName.reset(line(t, "lblLevelName", -22, th.bodySize, th.text));
    item->lblLevelName->fontStyle = wd::FontStyle::Bold;
    item->lblOwner.reset(line(t, "lblOwner", -48, th.smallSize, th.mutedText));
    item->lblPopular.reset(line(t, "lblPopular", -74, th.smallSize, th.text));
    // Plays and rating share one row, so both leave the centred position that line gave them.
    item->lblPopular->transform().setLocalPosition({-55, -74, 0});
    item->lblRate.reset(line(t, "lblRate", -74, th.smallSize, wd::Color::bytes(245, 166, 35)));
    item->lblRate->transform().setLocalPosition({55, -74, 0});
    wd::UISprite* heart = wd::UIBuilder::shape(t, "heart", wd::ShapeStyle::ellipse(), {22, 22},
                                               {kWidth / 2 - 22, kHeight / 2 - 20}, th.danger, depth + 2);
    item->heart.reset(&heart->gameObject());
    wd::Label* me = wd::UIBuilder::label(t, "me", "[32BB8F]ME[-]", th.smallSize);
    me->fontStyle = wd::FontStyle::Bold;
    me->transform().setLocalPosition({-kWidth / 2 + 26, kHeight / 2 - 20, 0});
    item->me.reset(&me->gameObject());
    wd::Ref<OnlineLevelItemUI> self(item);
    b->clicked.add([self] {
        if (self) self->SelectThis();
    });
    // The event reports changes to other levels too, so the ids are compared before the heart is
    // touched. The handle is kept for onDestroy to remove.
    item->favouriteListener_ = OnlineLevelManager::OnSetFavourite.add([self](const wd::DocumentSnapshot& level) {
        if (self && self->linkSnapshot && self->linkSnapshot->id() == level.id()) self->RefreshHeart();
    });
    return item;
}

void OnlineLevelItemUI::SetLevel(const std::optional<wd::DocumentSnapshot>& snapshot) {
    isLoadDone = false;
    // Raised even when the card is about to be hidden, so that an answer still on its way for the
    // previous level is dropped. If level A was set with token 1 and B with token 2, A's picture
    // arrives carrying 1 and is ignored.
    ++token_;
    if (!snapshot || !snapshot->exists()) {
        linkSnapshot.reset();
        gameObject().setActive(false);
        return;
    }
    linkSnapshot = snapshot;
    gameObject().setActive(true);
    // The card may still carry the last level's picture, so it goes back to the plain field colour
    // until the new one arrives.
    sprLevelImage->setImage(nullptr);
    sprLevelImage->color = wd::Theme::current().field;
    sprLevelImage->setSize(kPreviewSize);
    sprLoading->setActive(true);
    sprLoading->transform().setLocalAngleZ(0);
    lblNoPreview->setText("");
    lblLevelName->setText(snapshot->getString("LevelName"));
    lblOwner->setText("by " + snapshot->getString("Owner"));
    lblPopular->setText(OnlineLevelItemUI::FormatPlays(snapshot->getInt64("Popular")));
    // A level without a rating shows as "3.0 stars".
    lblRate->setText(FormatRate(snapshot->getDouble("Rate", 3.0)) + " stars");
    me->setActive(OnlineLevelManager::IsMyLevel(*snapshot));
    RefreshHeart();
    wd::Ref<OnlineLevelItemUI> self(this);
    const uint64_t token = token_;
    OnlineLevelCache::LoadOnlineLevelImage(*snapshot).then([self, token](wd::Task<std::string>& answer) {
        OnlineLevelItemUI* item = self.get();
        // The card may be gone or showing another level by the time the answer comes; both are
        // checked before a part of it is touched.
        if (!item || item->token_ != token) return;
        // A preview that failed leaves a plain card: the level still opens.
        if (answer.isSucceeded()) item->showPreview(answer.result());
        else item->lblNoPreview->setText("No preview");
        item->sprLoading->setActive(false);
        // Set after a failure as well: it says that the loading has ended, not that there is a
        // picture.
        item->isLoadDone = true;
    });
}

void OnlineLevelItemUI::showPreview(const std::string& path) {
    std::shared_ptr<wd::Image> image = wd::Image::load(path);
    // A file that arrived but cannot be read as an image ends like a failed download.
    if (!image) {
        lblNoPreview->setText("No preview");
        return;
    }
    sprLevelImage->setImage(image, false);
    // Replaces the placeholder's field colour, which would otherwise tint the picture.
    sprLevelImage->color = wd::Color::white();
    sprLevelImage->setSize(kPreviewSize);
}

void OnlineLevelItemUI::RefreshHeart() { heart->setActive(linkSnapshot && OnlineLevelManager::CheckFavourite(*linkSnapshot)); }

void OnlineLevelItemUI::SelectThis() {
    // Does nothing on a hidden card without a level, or while no one has set onSelect.
    if (linkSnapshot && onSelect) onSelect(*linkSnapshot);
}

// Turns the mark by 240 degrees a second, a full turn in 1.5 seconds. Unscaled time keeps it
// turning when game time is slowed or stopped.
void OnlineLevelItemUI::update() {
    if (wd::GameObject* loading = sprLoading.get(); loading && loading->activeSelf())
        loading->transform().setLocalAngleZ(loading->transform().localAngleZ() - 240.0f * wd::Time::unscaledDeltaTime());
}

void OnlineLevelItemUI::onDestroy() {
    // The event outlives the card, so the listener has to be taken off; 0 means that none was
    // added.
    if (favouriteListener_) OnlineLevelManager::OnSetFavourite.remove(favouriteListener_);
}
