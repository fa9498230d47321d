/*
 * Shows a picture in a modal card and can write it to disk as a PNG. Show destroys a panel still
 * open, makes a new one under its own UI root, hands it the picture and only then builds the card,
 * because build reads the picture. One static reference remembers the open panel until onDestroy
 * clears it.
 */
#include "ui/EditorSharePanel.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/render/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

#include <algorithm>

namespace {
wd::Ref<EditorSharePanel>& open() {
    static wd::Ref<EditorSharePanel> panel;
    return panel;
}
} // namespace

EditorSharePanel* EditorSharePanel::current() { return open().get(); }

wd::Vec2 EditorSharePanel::fitted(int width, int height) {
    // An empty picture would otherwise divide by zero below.
    if (width <= 0 || height <= 0) return {0, 0};
    // A wider picture than the frame fills its width, a taller one its height.
    const float w = float(width), h = float(height);
    // The side that fills the frame sets the divisor, so the other one stays inside. 1920 × 1080
    // has the ratio 1.778, just under 840 / 470 = 1.787, so d = 1080 / 470, about 2.3, and the
    // result is about 836 × 470. A d below 1 enlarges a small picture.
    const float d = w / h > kFitWidth / kFitHeight ? w / kFitWidth : h / kFitHeight;
    return {w / d, h / d};
}

EditorSharePanel* EditorSharePanel::Show(wd::Picture picture) {
    if (EditorSharePanel* live = current()) live->gameObject().destroy();
    wd::UIRoot* root = wd::UIRoot::create("EditorShare");
    auto* panel = root->gameObject().addComponent<EditorSharePanel>();
    panel->picture_ = std::move(picture);
    panel->build();
    open().reset(panel);
    return panel;
}

void EditorSharePanel::build() {
    const wd::Theme& theme = wd::Theme::current();
    wd::Transform* card = &wd::UIBuilder::modalPanel(&transform(), "ShareCard", {kFitWidth + 60, kFitHeight + 180})->transform();
    wd::Label* title = wd::UIBuilder::label(card, "Title", "[F5A623]Share your level[-]", theme.headingSize);
    title->fontStyle = wd::FontStyle::Bold;
    title->transform().setLocalPosition({0, kFitHeight / 2 + 55, 0});
    wd::UISprite* frame = wd::UIBuilder::shape(card, "PictureFrame", wd::ShapeStyle::rect(), {kFitWidth + 8, kFitHeight + 8},
                                               {0, 10}, theme.track, wd::UIBuilder::depthAbove(card));
    wd::GameObject* shot = wd::GameObject::create("Picture", &frame->transform());
    auto* sprite = shot->addComponent<wd::UISprite>();
    sprite->setImage(wd::Image::fromPicture(picture_), false);
    sprite->setSize(fitted(picture_.width(), picture_.height()));
    sprite->color = wd::Color::white();
    // One above the frame, which is 8 larger each way and so shows as a border of at least 4
    // around the picture.
    sprite->depth = frame->depth + 1;
    status_ = wd::UIBuilder::label(card, "Status", "", theme.smallSize, theme.mutedText);
    status_->transform().setLocalPosition({0, -kFitHeight / 2 - 20, 0});
    wd::Button* save = wd::UIBuilder::button(card, "SavePictureButton", "Save picture", {220, 52}, true);
    save->transform().setLocalPosition({-125, -kFitHeight / 2 - 62, 0});
    save->clicked.add([this] { SavePicture(); });
    wd::Button* close = wd::UIBuilder::button(card, "CloseShareButton", "Close", {220, 52}, false);
    close->transform().setLocalPosition({125, -kFitHeight / 2 - 62, 0});
    close->clicked.add([this] { Close(); });
}

bool EditorSharePanel::SavePicture() {
    std::string error;
    const std::string png = picture_.encodePng(&error);
    const std::string path = wd::DataFolder::path() + "/" + kFileName;
    int why = 0;
    // An empty PNG counts as a failed encoding and stops before the write, so this call leaves an
    // earlier file alone. Both steps report into the same error string, which the status line
    // shows.
    const bool ok = !png.empty() && wd::AtomicFile::write(path, png, &error, &why);
    if (status_) status_->setText(ok ? "Saved as " + path : "[E24A4A]The picture was not saved: " + error + "[-]");
    return ok;
}

void EditorSharePanel::Close() { gameObject().destroy(); }

void EditorSharePanel::onDestroy() {
    // If a replaced panel's onDestroy runs after Show has registered the new one, this test keeps
    // it from clearing the new panel's reference.
    if (open().get() == this) open().reset();
}
