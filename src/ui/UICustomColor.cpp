/*
 * Lets the player pick the sky, ground, decoration and music from sample lists, one row for each,
 * with a preview of the world beside them. A row's shown index is only what is on view: Step moves
 * it and applies the sample at once if it is owned, otherwise the row offers an unlock button, and
 * buying applies it. RefreshPart then redraws the row and its part of the preview from that index.
 * On showing, every row returns to the applied choice, so an unbought sample is left behind.
 */
#include "ui/UICustomColor.h"

#include "core/CustomizeManager.h"
#include "core/GameFlowData.h"
#include "core/RandomHexagon.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "progression/PlayerPersistentData.h"
#include "ui/MenuPanels.h"
#include "ui/ScreenStack.h"

#include <algorithm>

namespace {

using Part = UICustomColor::Part;

const wd::Color kGrass = wd::Color::bytes(112, 166, 72);
const wd::Color kGrassEdge = wd::Color::bytes(52, 92, 36);
const wd::Color kEarthEdge = wd::Color::bytes(46, 32, 22);

// A decoration as the level's background layers draw it: faint white with a brighter edge, its
// outline sized to `size` (polygon points are drawn as given).
wd::ShapeStyle decorationLook(const std::string& sprite, float size) {
    wd::ShapeStyle style = RandomHexagon::elementShape(sprite);
    for (wd::Vec2& point : style.points) point *= size;
    // The outline is 6 percent of the size but at least 2: a decoration of 70 gets 4.2, one of 20
    // gets 2 instead of 1.2.
    style.withOutline(std::max(2.0f, size * 0.06f), wd::Color(1, 1, 1, 0.75f));
    return style;
}

// These four need a live GameFlowData. SampleCount answers 0 without one, and Price, Step and
// RefreshPart stop on that before they index a list.
const std::vector<BackgroundColor>& skies() { return GameFlowData::gInstance()->backgroundColorSamples; }
const std::vector<GroundColor>& grounds() { return GameFlowData::gInstance()->groundColorSamples; }
const std::vector<::Element>& elements() { return GameFlowData::gInstance()->elementSamples; }
const std::vector<BackgroundMusic>& tunes() { return GameFlowData::gInstance()->backgroundMusicSamples; }

// The id returned here is also used as an index into the sample list, so each sample's id must
// equal its position there.
int chosen(Part part) {
    switch (part) {
    case Part::Background: return CustomizeManager::backgroundColor().id;
    case Part::Ground: return CustomizeManager::groundColor().id;
    case Part::Element: return CustomizeManager::element().id;
    default: return CustomizeManager::backgroundMusic().id;
    }
}

void choose(Part part, int id) {
    // Skips the setter when nothing changes. The id is not checked against the list here; callers
    // pass one already known to be in range.
    if (chosen(part) == id) return;
    switch (part) {
    case Part::Background: CustomizeManager::setBackgroundColor(skies()[size_t(id)]); break;
    case Part::Ground: CustomizeManager::setGroundColor(grounds()[size_t(id)]); break;
    case Part::Element: CustomizeManager::setElement(elements()[size_t(id)]); break;
    default: CustomizeManager::setBackgroundMusic(tunes()[size_t(id)]); break;
    }
}

// The sky's gradient as a shape: ShapeStyle gradients run from the bottom colour up.
wd::ShapeStyle skyShape(const BackgroundColor& sky, wd::ShapeStyle shape) {
    shape.withGradient(wd::GradientDirection::Vertical, sky.gradientBot, sky.gradientTop);
    return shape;
}

// Earth drawn light so that the ground colour tints it, darker at the bottom, as in a run.
wd::ShapeStyle earthShape(wd::ShapeStyle shape) {
    shape.withGradient(wd::GradientDirection::Vertical, wd::Color::bytes(150, 150, 150), wd::Color::white());
    shape.withOutline(2, kEarthEdge);
    return shape;
}

wd::Button* arrowButton(wd::Transform* row, const char* name, const char* text, float x, UICustomColor* ui, Part part, int by) {
    wd::Button* b = wd::UIBuilder::button(row, name, text, {46, 46}, false);
    b->transform().setLocalPosition({x, 0, 0});
    wd::Ref<UICustomColor> self(ui);
    b->clicked.add([self, part, by] {
        // Only the sign of by matters here. The Ref guards against a click that arrives after the
        // panel is gone.
        if (self) by > 0 ? self->ClickNext(part) : self->ClickPrev(part);
    });
    return b;
}

// A note drawn in two shapes: the music row's swatch.
void drawNote(wd::UISprite* swatch) {
    // One above the swatch, so the note is drawn over its face. The shapes sit left of the centre,
    // leaving the right side to the number that build adds at x 18.
    const int depth = swatch->depth + 1;
    const wd::Color ink = wd::Theme::current().primary;
    wd::UIBuilder::shape(&swatch->transform(), "Head", wd::ShapeStyle::ellipse(), {16, 12}, {-18, -8}, ink, depth);
    wd::UIBuilder::shape(&swatch->transform(), "Stem", wd::ShapeStyle::rect(), {3, 24}, {-11, 3}, ink, depth);
    wd::UIBuilder::shape(&swatch->transform(), "Flag", wd::ShapeStyle::roundedRect(0.3f), {9, 5}, {-7, 13}, ink, depth);
}

} // namespace

int UICustomColor::SampleCount(Part part) {
    if (!GameFlowData::gInstance()) return 0;
    switch (part) {
    case Background: return int(skies().size());
    case Ground: return int(grounds().size());
    case Element: return int(elements().size());
    default: return int(tunes().size());
    }
}

int UICustomColor::Price(Part part, int id) {
    // An id out of range costs 0, which Owned reads as free and therefore owned, so check the
    // range before trusting Owned, as Step does.
    if (id < 0 || id >= SampleCount(part)) return 0;
    switch (part) {
    case Background: return skies()[size_t(id)].price;
    case Ground: return grounds()[size_t(id)].price;
    case Element: return elements()[size_t(id)].price;
    default: return tunes()[size_t(id)].price;
    }
}

std::string UICustomColor::ItemName(Part part, int id) {
    // In the order of Part's values, which index it: Ground with id 3 gives GROUND3. Buying and
    // the ownership test both use this name, so changing a word here would part the two from
    // purchases already stored.
    static const char* kinds[kParts] = {"BACKGROUND", "GROUND", "ELEMENT", "MUSIC"};
    return kinds[part] + std::to_string(id);
}

bool UICustomColor::Owned(Part part, int id) {
    // Free samples count as owned even without a profile; priced ones then count as not owned.
    if (Price(part, id) <= 0) return true;
    const PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    return profile && profile->hasShopItem(ItemName(part, id), id);
}

void UICustomColor::Step(Part part, int by) {
    PartRow& row = rows[part];
    const int to = row.shown + by;
    // With 5 samples and index 4 shown, a step of +1 gives 5 and is ignored. An empty list refuses
    // every step.
    if (to < 0 || to >= SampleCount(part)) return; // no wrap-around
    row.shown = to;
    // A sample not owned is only previewed; the applied choice stays until ClickUnlock succeeds.
    if (Owned(part, to)) choose(part, to);
    RefreshPart(part);
}

void UICustomColor::ClickUnlock(Part part) {
    PartRow& row = rows[part];
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    // The ownership test comes first so that a second click cannot pay again. It also rules out a
    // bad index, since anything out of range counts as owned.
    if (!profile || Owned(part, row.shown)) return;
    if (!profile->buyItem(Price(part, row.shown), ItemName(part, row.shown))) return; // not enough coins: nothing
    choose(part, row.shown);
    RefreshPart(part);
}

void UICustomColor::SShow() {
    // Must come before Refresh, which draws from these indexes.
    for (int p = 0; p < kParts; ++p) rows[size_t(p)].shown = chosen(Part(p));
    Refresh();
    GameUI::SShow();
}

void UICustomColor::Refresh() {
    for (int p = 0; p < kParts; ++p) RefreshPart(Part(p));
}

void UICustomColor::RefreshPart(Part part) {
    PartRow& row = rows[part];
    const int count = SampleCount(part);
    // With no samples the row stays as built; past this point row.shown must be a valid index.
    if (count == 0) return;
    const int id = row.shown;
    wd::UISprite* swatch = row.swatch.get();
    switch (part) {
    case Background: {
        const BackgroundColor& sky = skies()[size_t(id)];
        // The sky's colours live in the shape's gradient, so a new shape is set; the ground below
        // keeps its shape and only changes its tint.
        if (swatch) swatch->setShape(skyShape(sky, wd::ShapeStyle::rect()));
        if (previewSky) previewSky->setShape(skyShape(sky, wd::ShapeStyle::rect()));
        break;
    }
    case Ground:
        if (swatch) swatch->color = grounds()[size_t(id)].color;
        if (previewGround) previewGround->color = grounds()[size_t(id)].color;
        break;
    case Element: {
        const ::Element& element = elements()[size_t(id)];
        if (swatch) swatch->setShape(decorationLook(element.sprite, swatch->size().x));
        // Tilts for the three preview decorations, one each, so previewElements must not hold more
        // than three. Samples that do not rotate are set back to 0, because the same sprites may
        // still carry the tilt of the sample shown before.
        const float turns[3] = {0, 20, 35};
        for (size_t i = 0; i < previewElements.size(); ++i)
            if (wd::UISprite* e = previewElements[i].get()) {
                e->setShape(decorationLook(element.sprite, e->size().x));
                e->transform().setLocalAngleZ(element.isRotate ? turns[i] : 0.0f);
            }
        break;
    }
    default:
        // Music has nothing to draw in the preview; the row shows its number counted from 1, so id
        // 0 reads 1.
        if (musicLabel) musicLabel->setText(std::to_string(id + 1));
        break;
    }
    // Matches the limits in Step: the first sample has no previous, and with 5 samples index 4 has
    // no next.
    if (row.prev) row.prev->setInteractable(id > 0);
    if (row.next) row.next->setInteractable(id + 1 < count);
    const bool owned = Owned(part, id);
    // The counter and the unlock button share the right end of the row, so only one of them is
    // active: the counter for an owned sample, the button with its price otherwise.
    if (row.value) {
        row.value->setText(std::to_string(id + 1) + " / " + std::to_string(count));
        row.value->gameObject().setActive(owned);
    }
    if (row.unlock) {
        row.unlock->gameObject().setActive(!owned);
        const PlayerPersistentData* profile = PlayerPersistentData::gInstance();
        // Disabled when the coins fall short or there is no profile; exactly the price is enough.
        row.unlock->setInteractable(profile && profile->Coin() >= Price(part, id));
    }
    if (row.unlockLabel) {
        row.unlockLabel->setText(std::to_string(Price(part, id)));
        // Keeps the price to the right of the coin, which build draws at x -30.
        row.unlockLabel->transform().setLocalPosition({12, 0, 0});
    }
}

UICustomColor* UICustomColor::build(wd::Transform* parent) {
    const wd::Theme& th = wd::Theme::current();
    UICustomColor* ui = menu::newScreen<UICustomColor>(parent, CustomColorScreen::kPanel);
    menu::ScreenFrame frame = menu::buildScreenFrame(*ui, {860, 500}, "Colours", ScreenStack::GoBack);

    // The world as chosen: the sky, three decorations floating in it, and the ground with grass.
    const wd::Vec2 view(330, 330);
    wd::UISprite* sky = wd::UIBuilder::panel(frame.panel, "Preview", view);
    sky->transform().setLocalPosition({-225, -20, 0});
    sky->color = wd::Color::white();
    ui->previewSky.reset(sky);
    // Decorations and ground share this depth over the sky, and the grass goes one higher to cover
    // the ground's top edge.
    const int above = sky->depth + 1;
    const wd::Vec2 spots[3] = {{-85, 70}, {80, 105}, {25, 10}};
    const float sizes[3] = {70, 48, 34};
    for (size_t i = 0; i < 3; ++i)
        ui->previewElements[i].reset(wd::UIBuilder::shape(&sky->transform(), "Decoration", wd::ShapeStyle::ellipse(),
                                                          {sizes[i], sizes[i]}, spots[i], wd::Color(1, 1, 1, 0.4f), above));
    // The view reaches from -165 to 165, so a ground 96 high centred at -117 rests on the lower
    // edge. Its top is at -69, where the grass strip is centred.
    wd::UISprite* ground = wd::UIBuilder::shape(&sky->transform(), "Ground", earthShape(wd::ShapeStyle::rect()), {view.x, 96},
                                                {0, -view.y / 2 + 48}, wd::Color::white(), above);
    ui->previewGround.reset(ground);
    wd::UIBuilder::shape(&sky->transform(), "Grass", wd::ShapeStyle::roundedRect(0.3f).withOutline(2, kGrassEdge),
                         {view.x + 4, 14}, {0, -view.y / 2 + 96}, kGrass, above + 1);

    static const char* captions[kParts] = {"Sky", "Ground", "Decoration", "Music"};
    for (int p = 0; p < kParts; ++p) {
        const Part part = Part(p);
        PartRow& r = ui->rows[size_t(p)];
        wd::UISprite* row = wd::UIBuilder::panel(frame.panel, captions[p], {440, 78});
        row->color = th.field.withAlpha(0.7f);
        // Rows are centred at 125, 37, -51 and -139: steps of 88 for panels 78 high leave gaps of
        // 10.
        row->transform().setLocalPosition({190, 125 - 88.0f * float(p), 0});
        wd::Label* caption = wd::UIBuilder::label(&row->transform(), "Caption", captions[p], th.bodySize);
        caption->alignment = wd::TextAlign::Left;
        caption->pivot = {0, 0.5f};
        caption->transform().setLocalPosition({-205, 0, 0});
        const std::string name = captions[p];
        r.prev.reset(arrowButton(&row->transform(), (name + "Prev").c_str(), "<", -52, ui, part, -1));
        r.next.reset(arrowButton(&row->transform(), (name + "Next").c_str(), ">", 82, ui, part, +1));
        // The decoration's swatch is square because decorationLook scales both axes by its width
        // alone.
        const wd::Vec2 swatchSize = part == Element ? wd::Vec2(36, 36) : wd::Vec2(72, 42);
        // Plain rectangles: a rounded shape's fan shows seams under a gradient or tint.
        wd::ShapeStyle swatchShape = wd::ShapeStyle::rect();
        if (part == Music) swatchShape.withOutline(2, th.fieldOutline);
        // White leaves a gradient or decoration in its own colours; for the ground RefreshPart
        // replaces it with the sample's colour.
        wd::UISprite* swatch = wd::UIBuilder::shape(&row->transform(), "Swatch", swatchShape, swatchSize, {15, 0},
                                                    part == Element ? wd::Color::white()
                                                    : part == Music ? th.field
                                                                    : wd::Color::white(),
                                                    row->depth + 1);
        if (part == Music) {
            drawNote(swatch);
            wd::Label* number = wd::UIBuilder::label(&swatch->transform(), "Number", "1", th.bodySize);
            number->fontStyle = wd::FontStyle::Bold;
            number->transform().setLocalPosition({18, 0, 0});
            ui->musicLabel.reset(number);
        }
        r.swatch.reset(swatch);
        wd::Label* value = wd::UIBuilder::label(&row->transform(), "Value", "1 / 1", th.bodySize, th.mutedText);
        value->transform().setLocalPosition({165, 0, 0});
        r.value.reset(value);
        // The price beside a coin, as the shop shows it.
        wd::Button* unlock = wd::UIBuilder::button(&row->transform(), name + "Unlock", "0", {104, 46}, true);
        unlock->transform().setLocalPosition({162, 0, 0});
        wd::UISprite* unlockFace = unlock->getComponent<wd::UISprite>();
        wd::UIBuilder::shape(&unlock->transform(), "Coin",
                             wd::ShapeStyle::ellipse().withOutline(2, wd::Color::bytes(150, 96, 10)), {24, 24}, {-30, 0},
                             wd::Color::bytes(255, 208, 64), (unlockFace ? unlockFace->depth : row->depth) + 2);
        wd::Ref<UICustomColor> self(ui);
        unlock->clicked.add([self, part] {
            if (self) self->ClickUnlock(part);
        });
        r.unlock.reset(unlock);
        // The price label is found by its object's name; if it is not there, unlockLabel stays
        // empty and RefreshPart skips it.
        if (wd::GameObject* l = unlock->gameObject().findChild("Label")) r.unlockLabel.reset(l->getComponent<wd::Label>());
    }
    // Draws the rows once now that their parts exist; SShow sets the indexes again from the
    // applied choices.
    ui->Refresh();
    ui->gameObject().setActive(true);
    return ui;
}
