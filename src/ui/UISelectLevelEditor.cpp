/*
 * Shows the player's own levels as cards, followed by one card for making a new level, and routes
 * their actions to play, edit or delete. Fill compares the cards with EditorModeData on each show
 * and rebuilds them only if the set or order of maps changed; layOut then places them and keeps
 * the scroll position in range. Playing and editing both store the chosen map in EditorModeData
 * before changing scene. Deleting goes through a confirmation and then removes the single card
 * without a rebuild.
 */
#include "ui/UISelectLevelEditor.h"

#include "core/GameFlowData.h"
#include "dialogs/App.h"
#include "dialogs/MessageBoxManager.h"
#include "editor/EditorModeData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/Widget.h"
#include "ui/GameScenes.h"
#include "ui/LevelNameDialog.h"
#include "ui/MenuController.h"
#include "ui/MenuPanels.h"
#include "ui/ScreenStack.h"
#include "ui/UILevelEditorItem.h"

#include <algorithm>

namespace {
constexpr wd::Vec2 kPanelSize{840, 610};
// One tag for Back and one for the online button: App::CanClick tells them apart by address, so
// the zero values do not matter.
const char kGuardTags[2] = {};
constexpr float kButtonGuard = 0.1f;
} // namespace

UISelectLevelEditor* UISelectLevelEditor::build(wd::Transform* parent) {
    UISelectLevelEditor* ui = menu::newScreen<UISelectLevelEditor>(parent, EditorLevelsScreen::kPanel);
    // Below the coin counter on every screen shape from 4:3 on, as the level list.
    ui->transform().setLocalPosition({0, -30, 0});
    wd::Ref<UISelectLevelEditor> self(ui);
    menu::ScreenFrame frame = menu::buildScreenFrame(*ui, kPanelSize, "My levels", [self] {
        if (self) self->ClickBack();
    });
    wd::Button* online = wd::UIBuilder::button(frame.panel, "OnlineLevels", "Online levels", {190, 46}, false);
    online->transform().setLocalPosition({kPanelSize.x / 2 - 115, kPanelSize.y / 2 - 42, 0});
    online->clicked.add([self] {
        if (self) self->ClickOnlineLevel();
    });
    wd::ScrollView* view = wd::UIBuilder::scrollView(frame.panel, "Levels", {790, kViewHeight});
    view->transform().setLocalPosition({-12, -50, 0});
    view->getComponent<wd::UISprite>()->color = wd::Theme::current().field;
    ui->gridMapEditor.reset(view);
    wd::ScrollBar* bar = wd::UIBuilder::scrollBar(frame.panel, "ScrollBar", view, kViewHeight);
    bar->transform().setLocalPosition({kPanelSize.x / 2 - 20, -50, 0});
    ui->scrollBar.reset(bar);
    view->content()->transform().setLocalPosition({0, kViewHeight / 2, 0});
    // Under the new-level card while it is the only one.
    const wd::Theme& th = wd::Theme::current();
    wd::Label* note = wd::UIBuilder::label(frame.panel, "EmptyNote", "No levels of your own yet: make the first one!",
                                           th.bodySize, th.mutedText);
    // Placed from the top edge of the view, one card step and 60 more down, so it clears the
    // new-level card.
    note->transform().setLocalPosition({-12, -50 + kViewHeight / 2 - kCardStep - 60, 0});
    // Above the view's background, which would otherwise cover the note.
    note->depth = view->getComponent<wd::UISprite>()->depth + 2;
    ui->emptyNote.reset(note);
    ui->gameObject().setActive(true);
    return ui;
}

// Brings the cards in line with the stored maps. Without EditorModeData the map list counts as
// empty, and only the new-level card is shown.
void UISelectLevelEditor::Fill() {
    EditorModeData* data = EditorModeData::Instance();
    wd::ScrollView* view = gridMapEditor.get();
    if (!view || !view->content()) return;
    std::vector<std::shared_ptr<EditorMap>> maps;
    if (data) maps = data->EditorMaps;
    std::vector<std::shared_ptr<EditorMap>> shown;
    for (auto& card : levelEditorUIs)
        if (card && !card->isNewLevel) shown.push_back(card->linkMap);
    // The new-level card has to be last. If it is missing, the cards are not a finished list and
    // are built again.
    const bool complete = !levelEditorUIs.empty() && levelEditorUIs.back() && levelEditorUIs.back()->isNewLevel;
    // Compares pointers and order, not contents. Cards for A and B match the maps A, B and are
    // only updated in place, while A, B, C or B, A leads to a full rebuild. A renamed map is still
    // the same pointer, which is why SetLevel runs on the matching cards.
    if (complete && shown == maps) {
        for (auto& card : levelEditorUIs)
            if (card && card->linkMap) card->SetLevel(card->linkMap); // a rename or save elsewhere shows
        return;
    }
    for (auto& card : levelEditorUIs)
        if (card) card->gameObject().destroy();
    levelEditorUIs.clear();
    wd::Transform* content = &view->content()->transform();
    for (const auto& map : maps)
        if (map) levelEditorUIs.emplace_back(UILevelEditorItem::create(content, map, this));
    // Added after the maps and without one of its own, which keeps it at the end, where the check
    // above looks for it.
    levelEditorUIs.emplace_back(UILevelEditorItem::create(content, nullptr, this));
    layOut();
}

void UISelectLevelEditor::layOut() {
    // The loop below uses each card without a test, so references to destroyed cards have to be
    // dropped first.
    std::erase_if(levelEditorUIs, [](const wd::Ref<UILevelEditorItem>& c) { return !c; });
    // A single card can only be the new-level one, as Fill adds it after the maps.
    if (auto* note = emptyNote.get()) note->gameObject().setActive(levelEditorUIs.size() <= 1);
    float y = -UILevelEditorItem::kHeight / 2 - 8;
    for (auto& card : levelEditorUIs) {
        card->transform().setLocalPosition({0, y, 0});
        y -= kCardStep;
    }
    if (wd::ScrollView* view = gridMapEditor.get(); view && view->content()) {
        // A list that got shorter never leaves the view scrolled past its end.
        const float contentHeight = float(levelEditorUIs.size()) * kCardStep + 8;
        wd::Vec3 p = view->content()->transform().localPosition();
        // kViewHeight / 2 is the position with the list at its top. A list 100 taller than the
        // view may move up by at most 100 from there. The inner max covers lists shorter than the
        // view: without it the upper limit would fall below the lower one, which std::clamp does
        // not allow.
        p.y = std::clamp(p.y, kViewHeight / 2, std::max(kViewHeight / 2, kViewHeight / 2 + contentHeight - kViewHeight));
        view->content()->transform().setLocalPosition(p);
    }
}

void UISelectLevelEditor::SShow() {
    // The cards must be up to date before the first of them takes the focus below.
    Fill();
    GameUI::SShow();
    // Makes the next update see the focus as moved, so the first card is scrolled into view even
    // if it had the focus before.
    lastFocused_.reset();
    if (!levelEditorUIs.empty() && levelEditorUIs.front()) wd::KeyboardNavigation::focus(levelEditorUIs.front()->button.get());
}

void UISelectLevelEditor::update() {
    if (IsShow) keepFocusInView();
}

void UISelectLevelEditor::keepFocusInView() {
    wd::Button* focused = wd::KeyboardNavigation::focused();
    if (focused == lastFocused_.get()) return;
    lastFocused_.reset(focused);
    if (!focused) return;
    // The focus may be on a card or on one of its buttons: the card comes into view.
    for (wd::Transform* t = &focused->transform(); t; t = t->parent())
        if (auto* card = t->gameObject().getComponent<UILevelEditorItem>()) {
            menu::scrollIntoView(gridMapEditor.get(), card->getComponent<wd::Widget>());
            return;
        }
}

// A tap on a card does what fits its state: the new-level card asks for a name, a playable map
// starts, and a map that is not playable yet opens in the editor.
void UISelectLevelEditor::OpenCard(UILevelEditorItem& card) {
    if (card.isNewLevel) LevelNameDialog::AskNewLevel();
    else if (card.linkMap && UILevelEditorItem::IsPlayable(*card.linkMap)) PlayLevel(card.linkMap);
    else if (card.linkMap) EditLevel(card.linkMap);
}

// Everything is set before the scene change, and nothing is touched if the data, the hub or the
// map is missing.
void UISelectLevelEditor::PlayLevel(const std::shared_ptr<EditorMap>& map) {
    EditorModeData* data = EditorModeData::Instance();
    GameFlowData* hub = GameFlowData::gInstance();
    if (!data || !hub || !map) return;
    data->currentEditorMap = map;
    // Gameplay starts at normal speed with a fixed step of 0.02 s, 50 steps per second, whatever
    // was set before.
    wd::Time::setTimeScale(1);
    wd::Time::setFixedDeltaTime(0.02f);
    hub->currentPlayMode = PlayMode::Editor;
    scenes::goTo(scenes::kGameplay);
}

void UISelectLevelEditor::EditLevel(const std::shared_ptr<EditorMap>& map) {
    EditorModeData* data = EditorModeData::Instance();
    if (!data || !map) return;
    data->currentEditorMap = map;
    scenes::goTo(scenes::kEditor);
}

void UISelectLevelEditor::AskDelete(UILevelEditorItem& card) {
    MessageBoxManager* boxes = MessageBoxManager::Ensure();
    if (!boxes || !card.linkMap) return;
    wd::Ref<UISelectLevelEditor> self(this);
    // The question stays open for a while, and Fill can destroy the cards in that time, so the
    // callback keeps a Ref to the card and tests it instead of holding the plain reference.
    wd::Ref<UILevelEditorItem> target(&card);
    boxes->ShowMessage(MessageBoxConfig()
                           .SetText("Delete level " + card.linkMap->mapName.str())
                           .SetOkButtonNormal(true)
                           .SetCancelButton(true)
                           .SetOkAction([self, target](const std::string&) {
                               if (self && target) self->DeleteMap(*target.get());
                               if (MessageBoxManager* shown = MessageBoxManager::Instance()) shown->ShowTextMessage("Deleted!");
                           }));
}

// Takes the map out of the data while the card still holds it, then the card out of the list, and
// only then closes the gap. layOut would otherwise still count the card and keep its place.
void UISelectLevelEditor::DeleteMap(UILevelEditorItem& card) {
    if (EditorModeData* data = EditorModeData::Instance(); data && card.linkMap) data->DeleteEditorMap(card.linkMap);
    std::erase_if(levelEditorUIs, [&](const wd::Ref<UILevelEditorItem>& c) { return c.get() == &card; });
    card.gameObject().setActive(false); // gone from this frame on; destroyed at its end
    card.gameObject().destroy();
    layOut();
    // The focus may have been on the deleted card or one of its buttons, so it moves to the first
    // card left.
    if (!levelEditorUIs.empty() && levelEditorUIs.front()) wd::KeyboardNavigation::focus(levelEditorUIs.front()->button.get());
}

void UISelectLevelEditor::ClickBack() {
    if (App::CanClick(&kGuardTags[0], kButtonGuard)) ScreenStack::GoBack();
}

void UISelectLevelEditor::ClickOnlineLevel() {
    if (!App::CanClick(&kGuardTags[1], kButtonGuard)) return;
    if (MenuController* menu = MenuController::Instance()) menu->ClickOnline();
}
