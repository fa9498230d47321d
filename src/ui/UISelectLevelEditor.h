#pragma once
#include "platform/core/Object.h"
#include "ui/GameUI.h"
#include "ui/Screen.h"

#include <memory>
#include <vector>

struct EditorMap;
class UILevelEditorItem;

namespace wd {
class Button;
class Label;
class ScrollBar;
class ScrollView;
class Transform;
} // namespace wd

// "My levels": a card per level of the player's (EditorModeData::EditorMaps, in list order) and a
// last card that makes a new one. The wheel, a drag and the bar scroll it; the keys and a game
// controller walk its buttons and bring the focused card into view.
class UISelectLevelEditor : public GameUI {
public:
    static constexpr float kViewHeight = 480;
    static constexpr float kCardStep = 162; // from one card's top to the next

    std::vector<wd::Ref<UILevelEditorItem>> levelEditorUIs; // the cards, the new-level card last
    wd::Ref<wd::ScrollView> gridMapEditor;
    wd::Ref<wd::ScrollBar> scrollBar;
    wd::Ref<wd::Label> emptyNote; // shown while the player has no levels

    static UISelectLevelEditor* build(wd::Transform* parent);

    // Makes the cards afresh when they no longer match the list of levels (the first showing,
    // or a level made or saved in another scene since); cards that match are kept.
    void Fill();
    void SShow() override;
    void update() override;

    // A card's tap: the new-level prompt, a playable level's run, or the editor on a level that
    // cannot be played yet.
    void OpenCard(UILevelEditorItem& card);
    void PlayLevel(const std::shared_ptr<EditorMap>& map);
    void EditLevel(const std::shared_ptr<EditorMap>& map);
    // "Delete level <name>" with OK and Cancel; after OK the level goes and "Deleted!" follows.
    void AskDelete(UILevelEditorItem& card);
    // Removes a card and lays the others out again.
    void DeleteMap(UILevelEditorItem& card);
    void ClickBack();
    void ClickOnlineLevel();

private:
    void layOut();
    void keepFocusInView();
    wd::Ref<wd::Button> lastFocused_;
};

// "My levels" on the menu's stack.
class EditorLevelsScreen : public Screen {
public:
    static constexpr const char* kPanel = "UIEditorLevel";
    EditorLevelsScreen() : Screen(kPanel) {}
};
