/*
 * Builds one card of the level list and keeps its look in step with the level it holds. create
 * lays out both looks, the level's and the new-level one, under the same panel, then hands the map
 * to SetLevel, which shows one group and hides the other. SetLevel can run again on a living card,
 * as it does after a rename, so it sets afresh whatever the level decides. Clicks on the card,
 * Edit and Delete go to the owning list, Rename opens a dialog, and Upload calls the shared
 * uploadAction.
 */
#include "ui/UILevelEditorItem.h"

#include "editor/EditorMap.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/render/Image.h"
#include "platform/render/Picture.h"
#include "platform/render/ShapeMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "ui/LevelNameDialog.h"
#include "ui/MiniMapDisplay.h"
#include "ui/UISelectLevelEditor.h"

#include <algorithm>

namespace {

// 430 x 322 divided by 2.5 gives 172 x 128.8, rounded to 129.
constexpr wd::Vec2 kPreviewSize{172, 129}; // the preview's own 430 x 322 shape
// Positions are measured from the card's centre. With a width of 760 the left edge is -380, so the
// preview is centred at -380 + 14 + 86 = -280, the plan at -280 + 86 + 12 + 60 = -122, and the
// text starts at -122 + 60 + 22 = -40. The 60s are half of the plan's 120, so they must change
// with it.
constexpr float kPreviewX = -UILevelEditorItem::kWidth / 2 + 14 + kPreviewSize.x / 2;
constexpr float kPlanX = kPreviewX + kPreviewSize.x / 2 + 12 + 60;
constexpr float kTextX = kPlanX + 60 + 22;
constexpr size_t kShownNameLetters = 26;
// Four small buttons in a row between the text's left edge and the card's right edge.
constexpr float kSmallButtonWidth = 94, kSmallButtonStep = 102;

// The pivot sits on the left edge, so text of any length starts at kTextX and grows to the right.
wd::Label* leftLabel(wd::Transform* parent, const char* name, int size, wd::Color color, float y, int depth) {
    wd::Label* l = wd::UIBuilder::label(parent, name, "", size, color);
    l->alignment = wd::TextAlign::Left;
    l->pivot = {0, 0.5f};
    l->transform().setLocalPosition({kTextX, y, 0});
    l->depth = depth;
    return l;
}

wd::Button* smallButton(wd::Transform* parent, const char* name, const char* text, float x, void (UILevelEditorItem::*action)(),
                        UILevelEditorItem* card) {
    wd::Button* b = wd::UIBuilder::button(parent, name, text, {kSmallButtonWidth, 38}, false);
    b->transform().setLocalPosition({x, -UILevelEditorItem::kHeight / 2 + 27, 0});
    // The handler keeps a Ref and tests it before the call, which a captured raw pointer would not
    // allow.
    wd::Ref<UILevelEditorItem> self(card);
    b->clicked.add([self, action] {
        if (self) (self.get()->*action)();
    });
    return b;
}

} // namespace

std::string UILevelEditorItem::shownName(const std::string& name) {
    // Counted in letters, not bytes: a cut never splits one.
    size_t letters = 0, cut = name.size();
    for (size_t i = 0; i < name.size(); ++i) {
        // In UTF-8 the bytes after a letter's first one look like 10xxxxxx; they are skipped, so
        // only first bytes are counted.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        // Reached at the first byte of the 27th letter, so a name of exactly 26 letters stays
        // whole and one of 30 becomes 26 letters and the ellipsis.
        if (letters == kShownNameLetters) {
            cut = i;
            break;
        }
        ++letters;
    }
    return cut < name.size() ? name.substr(0, cut) + "\xE2\x80\xA6" : name;
}

bool UILevelEditorItem::IsPlayable(const EditorMap& map) {
    // any_of is false for an empty list, so a level with no filled slot is not playable whatever
    // its flag says.
    return map.isInvalid && std::any_of(map.param.begin(), map.param.end(), [](const auto& p) { return p.has_value(); });
}

UILevelEditorItem* UILevelEditorItem::create(wd::Transform* parent, std::shared_ptr<EditorMap> map, UISelectLevelEditor* list) {
    const wd::Theme& th = wd::Theme::current();
    wd::UISprite* bg =
        wd::UIBuilder::panel(parent, map ? "Level " + map->mapName.str() : std::string("NewLevel"), {kWidth, kHeight});
    wd::GameObject& o = bg->gameObject();
    auto* card = o.addComponent<UILevelEditorItem>();
    card->uiController.reset(list);
    // The button sits on the panel's own object, which makes the whole card clickable.
    card->button.reset(o.addComponent<wd::Button>());
    const int d = bg->depth + 1;
    wd::Transform* t = &o.transform();

    // A level: its preview, its plan, its name and facts, the warning, the buttons and the play mark.
    wd::GameObject* level = wd::GameObject::create("Level", t);
    card->ActiveObjectNotNull.reset(level);
    wd::Transform* lt = &level->transform();
    wd::UISprite* preview =
        wd::UIBuilder::shape(lt, "Preview", wd::ShapeStyle::roundedRect(8), kPreviewSize, {kPreviewX, 0}, wd::Color::white(), d);
    card->sprMiniMap.reset(preview);
    // showPreview finds this label by the name "NoPreview"; rename both together or the note stops
    // switching.
    wd::Label* note = wd::UIBuilder::label(&preview->transform(), "NoPreview", "No preview yet", th.smallSize, th.mutedText);
    note->depth = d + 1;
    MiniMapDisplay* plan = MiniMapDisplay::create(lt, {120, 120});
    plan->transform().setLocalPosition({kPlanX, 0, 0});
    card->miniMapDisplay.reset(plan);
    wd::Label* name = leftLabel(lt, "Name", th.headingSize, th.text, 44, d);
    name->fontStyle = wd::FontStyle::Bold;
    name->colorTags = false; // typed by a player: shown as typed
    // The width is 380 + 40 - 100 = 320, so the text ends at x = 280, before the play mark's disc,
    // which begins at 328 - 32 = 296.
    name->fitWidth = kWidth / 2 - kTextX - 100;
    card->lblLevelName.reset(name);
    wd::Label* info = leftLabel(lt, "Info", th.smallSize, th.mutedText, 15, d);
    info->fitWidth = kWidth / 2 - kTextX - 100;
    card->lblInfo.reset(info);
    wd::GameObject* warning = wd::GameObject::create("Warning", lt);
    card->exclamationMark.reset(warning);
    wd::UIBuilder::shape(&warning->transform(), "Mark", wd::ShapeStyle::ellipse(), {22, 22}, {kTextX + 11, -11}, th.danger, d);
    wd::Label* bang = wd::UIBuilder::label(&warning->transform(), "Bang", "!", th.smallSize, th.text);
    bang->fontStyle = wd::FontStyle::Bold;
    bang->transform().setLocalPosition({kTextX + 11, -10, 0});
    bang->depth = d + 1;
    wd::Label* why = leftLabel(&warning->transform(), "Why", th.smallSize, th.danger, -11, d);
    // Moves the text past the mark, which is 22 wide, and leaves a gap of 8.
    why->transform().setLocalPosition({kTextX + 30, -11, 0});
    why->setText("Not playable yet: open it in the editor");
    // The button centres fall at 7, 109, 211 and 313; the last one ends at 360, 20 short of the
    // card's edge.
    const float row = kTextX + kSmallButtonWidth / 2;
    card->btnEdit.reset(smallButton(lt, "Edit", "Edit", row, &UILevelEditorItem::ClickEdit, card));
    card->btnRename.reset(smallButton(lt, "Rename", "Rename", row + kSmallButtonStep, &UILevelEditorItem::ClickRename, card));
    card->btnDelete.reset(smallButton(lt, "Delete", "Delete", row + 2 * kSmallButtonStep, &UILevelEditorItem::ClickDelete, card));
    card->btnUpload.reset(smallButton(lt, "Upload", "Upload", row + 3 * kSmallButtonStep, &UILevelEditorItem::ClickUpload, card));
    wd::GameObject* play = wd::GameObject::create("PlayMark", lt);
    play->transform().setLocalPosition({kWidth / 2 - 52, 10, 0}); // clear of the button row below
    wd::UIBuilder::shape(&play->transform(), "Disc", wd::ShapeStyle::ellipse(), {64, 64}, {0, 0}, th.primary, d);
    wd::UIBuilder::shape(&play->transform(), "Arrow", wd::ShapeStyle::polygon({{-9, -14}, {15, 0}, {-9, 14}}), {24, 28}, {3, 0},
                         th.primaryText, d + 1);
    card->playMark.reset(play);

    // The new-level card: a plus and what it does.
    wd::GameObject* fresh = wd::GameObject::create("New", t);
    card->ActiveObjectNull.reset(fresh);
    wd::Transform* ft = &fresh->transform();
    wd::UIBuilder::shape(ft, "Disc", wd::ShapeStyle::ellipse(), {96, 96}, {kPreviewX, 0}, th.primary, d);
    wd::UIBuilder::shape(ft, "Across", wd::ShapeStyle::roundedRect(4), {48, 10}, {kPreviewX, 0}, th.primaryText, d + 1);
    wd::UIBuilder::shape(ft, "Down", wd::ShapeStyle::roundedRect(4), {10, 48}, {kPreviewX, 0}, th.primaryText, d + 1);
    wd::Label* title = wd::UIBuilder::label(ft, "Title", "New level", th.headingSize, th.text);
    title->fontStyle = wd::FontStyle::Bold;
    title->alignment = wd::TextAlign::Left;
    title->pivot = {0, 0.5f};
    title->transform().setLocalPosition({kPreviewX + 90, 18, 0});
    title->depth = d;
    wd::Label* what =
        wd::UIBuilder::label(ft, "What", "Name it, then build it from ramps, saws, turrets and TNT.", th.smallSize, th.mutedText);
    what->alignment = wd::TextAlign::Left;
    what->pivot = {0, 0.5f};
    what->transform().setLocalPosition({kPreviewX + 90, -18, 0});
    what->depth = d;

    wd::Ref<UILevelEditorItem> self(card);
    card->button->clicked.add([self] {
        if (self) self->ClickMap();
    });
    // Comes last because SetLevel fills the parts through the references set above. The map is
    // moved away here, so it must not be used after this line.
    card->SetLevel(std::move(map));
    return card;
}

void UILevelEditorItem::SetLevel(std::shared_ptr<EditorMap> map) {
    linkMap = std::move(map);
    isNewLevel = !linkMap;
    if (auto* g = ActiveObjectNotNull.get()) g->setActive(!isNewLevel);
    if (auto* g = ActiveObjectNull.get()) g->setActive(isNewLevel);
    // The warning and the upload button are switched off before the early return, and come back
    // below only if the level calls for them.
    if (auto* g = exclamationMark.get()) g->setActive(false);
    if (auto* b = btnUpload.get()) b->gameObject().setActive(false);
    // Everything below reads through linkMap, which is null on the new-level card.
    if (isNewLevel) return;
    const EditorMap& m = *linkMap;
    gameObject().setName("Level " + m.mapName.str());
    if (auto* l = lblLevelName.get()) l->setText(shownName(m.mapName));
    size_t objects = 0;
    // Only filled slots count, each adding 1: none gives "0 objects", one gives "1 object".
    for (const auto& p : m.param) objects += p.has_value();
    std::string info = std::to_string(objects) + (objects == 1 ? " object" : " objects");
    // The demos come as they were made, never saved on this device: that is no news to show.
    if (!m.canUpload) info += "  ·  demo level";
    else if (m.time.raw == 0) info += "  ·  not saved yet";
    if (auto* l = lblInfo.get()) l->setText(info);
    const bool playable = IsPlayable(m);
    if (auto* g = exclamationMark.get()) g->setActive(!playable);
    if (auto* g = playMark.get()) g->setActive(playable);
    // uploadAction is looked at only now: if it is filled later, the button stays hidden until
    // SetLevel runs again.
    if (auto* b = btnUpload.get()) b->gameObject().setActive(uploadAction && playable && m.canUpload);
    showPreview(m);
    if (auto* plan = miniMapDisplay.get()) plan->SetMiniMap(linkMap);
}

void UILevelEditorItem::showPreview(const EditorMap& m) {
    wd::UISprite* s = sprMiniMap.get();
    if (!s) return;
    std::shared_ptr<wd::Image> image;
    if (m.image && !m.image->empty()) {
        std::string error;
        // A view of the map's own bytes, not a copy, so it is valid only while the image data
        // stays unchanged.
        const std::string_view bytes(reinterpret_cast<const char*>(m.image->data()), m.image->size());
        // A picture that fails to decode is logged and leaves image null, so the card falls back
        // to the same look as a level without one.
        if (auto picture = wd::Picture::decodePng(bytes, &error)) image = wd::Image::fromPicture(*picture);
        else wd::Log::warning("My levels: the preview of " + m.mapName.str() + " cannot be read: " + error);
    }
    if (image) {
        s->setImage(image, false);
        // An earlier call may have left the well's colour on this sprite, which would tint the
        // picture.
        s->color = wd::Color::white();
    } else {
        // No preview yet (never saved, a demo, or a damaged picture): a plain well with a note.
        s->setImage(nullptr, false);
        s->setShape(wd::ShapeStyle::roundedRect(8));
        s->color = wd::Theme::current().track;
    }
    if (wd::Transform* note = s->transform().find("NoPreview")) note->gameObject().setActive(!image);
    // Set after either branch, so the preview fills the same 172 x 129 whatever the picture's own
    // size.
    s->setSize(kPreviewSize);
}

void UILevelEditorItem::ClickMap() {
    // There is no linkMap check here, unlike in the other clicks, because the new-level card is
    // clicked too; the list receives the card itself and can tell the two apart.
    if (UISelectLevelEditor* list = uiController.get()) list->OpenCard(*this);
}

void UILevelEditorItem::ClickEdit() {
    if (UISelectLevelEditor* list = uiController.get(); list && linkMap) list->EditLevel(linkMap);
}

void UILevelEditorItem::ClickRename() {
    if (!linkMap) return;
    wd::Ref<UILevelEditorItem> self(this);
    LevelNameDialog::AskRename(linkMap, [self] {
        // The dialog answers later, so the card is tested again. Passing its own linkMap is fine:
        // the parameter is a separate shared_ptr, and the map stays alive while SetLevel stores it
        // back.
        if (self) self->SetLevel(self->linkMap);
    });
}

void UILevelEditorItem::ClickDelete() {
    if (UISelectLevelEditor* list = uiController.get(); list && linkMap) list->AskDelete(*this);
}

void UILevelEditorItem::ClickUpload() {
    // Tested again at the click, since calling an empty std::function throws.
    if (uploadAction && linkMap) uploadAction(linkMap, *this);
}
