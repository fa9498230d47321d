#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/EditorPropPrefabs.h"
#include "editor/CommandHandle.h"
#include "editor/EditorLevel.h"
#include "editor/EditorMap.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class CameraScrollAndZoom;
namespace wd {
class Button;
class GameObject;
class Label;
class Slider;
class SpriteRenderer;
class UISprite;
} // namespace wd

// The level editor's scene controller: it shows the level being edited (EditorModeData's current
// map), turns presses into selections and handle gestures, keeps the undo history, saves, and
// leaves for a test play or the level list. Every way out saves first.
class EditorModeController : public wd::Component {
public:
    static constexpr float TIME_HOLD = 1.0f;            // longest press that is still a tap
    static constexpr float DISTANCE_THRESHHOLD = 20.0f; // pixels a tap may travel
    static constexpr float kGridStep = 1.0f;            // world units
    static constexpr float kAutosaveSeconds = 30.0f;

    // Builds the editor scene's controller and screens for `map`.
    static EditorModeController* create(std::shared_ptr<EditorMap> map);
    static EditorModeController* instance();

    void start() override;
    void update() override;
    void onDestroy() override;

    // Palette and toolbar.
    void ClickItem(int32_t id);
    void ClickCopy();
    void ClickDelete();
    void ClickUndo();
    void ClickRedo();
    void ClickPlay();
    void ClickRename();
    // Saves, then shows the level as framed in the share panel (EditorSharePanel).
    void ClickShare();
    void ClickEditorList();
    void ToggleGrid();
    // Saves the level (objects, doll, camera, bounds, and a new preview unless `withPreview` is
    // false); false with the message shown.
    bool SaveMap(bool withPreview = true);
    // The checks of a new name; true when it is taken (saved at the next save).
    bool RenameLevel(const std::string& newName);

    void SelectProp(std::optional<size_t> slot);
    std::optional<size_t> currentSelectProp() const { return selected_; }
    // The objects Shift+click added to the selection besides the current one: copy, delete, a
    // nudge and a drag take them all in one undo step.
    const std::vector<size_t>& selectedGroup() const { return group_; }
    bool isMapInvalid() const { return level_.isMapInvalid(); }
    const EditorLevel& level() const { return level_; }
    const CommandHandle& history() const { return history_; }
    const std::string& pendingName() const { return pendingName_; }
    bool gridOn() const { return grid_; }
    CameraScrollAndZoom* scroll() const { return scroll_; }
    // The world point of a handle of the selection (for tests and scripted input).
    std::optional<wd::Vec2> handleAt(Button_Type handle) const;

private:
    struct Gesture {
        size_t slot = 0;
        Button_Type handle = Button_Type::move;
        EditorObjectParameter start, accepted;
        wd::Vec2 pointerStart{0, 0};
        std::vector<EditorObjectParameter> groupStart; // the group's objects, moved along
    };
    struct View {
        wd::Ref<wd::GameObject> object;
        int32_t builtSpeed = 0;
    };

    void buildScreens();
    void syncViews();
    void syncOverlay();
    void syncToolbar();
    void handlePointer();
    void handleKeys();
    void record(Command command);
    void nudge(wd::Vec2 by);
    // The current object and the group, active ones only, the doll left out when `withoutDoll`.
    std::vector<size_t> selection(bool withoutDoll) const;
    void toggleInGroup(size_t slot);
    CustomVector2 snapMove(size_t slot, const EditorObjectParameter& moved) const;
    bool typing() const;
    std::optional<Button_Type> handleUnder(wd::Vec2 world) const;
    float handleRadius() const;
    void showPropertyBar();
    void onSpeedSlider();
    void remember();
    void restoreView();
    void leave(const std::string& scene);
    void countTimeInEditor(float seconds);
    void rememberCamera();

    std::shared_ptr<EditorMap> map_;
    EditorLevel level_{content::editorPropPrefabs(), content::editorDollPrefab()};
    CommandHandle history_;
    std::optional<size_t> selected_;
    std::vector<size_t> group_;
    std::optional<Gesture> gesture_;
    std::string pendingName_;
    bool grid_ = true;
    float autosaveTimer_ = 0;
    float secondTimer_ = 0;
    uint64_t savedVersion_ = 0;
    wd::Vec2 cameraAt_{0, 0};
    float cameraZoom_ = 50;
    bool leaving_ = false;
    uint64_t shownVersion_ = ~uint64_t(0);

    CameraScrollAndZoom* scroll_ = nullptr;
    wd::Ref<wd::GameObject> mapParent_;
    std::vector<View> views_;
    std::vector<wd::Ref<wd::GameObject>> warningFrames_;
    std::vector<wd::Ref<wd::GameObject>> groupFrames_;
    wd::Ref<wd::GameObject> selectFrame_;
    std::vector<std::pair<Button_Type, wd::Ref<wd::GameObject>>> handles_;
    wd::Ref<wd::GameObject> gridObject_;

    wd::Label* lbMapName = nullptr;
    wd::Label* lbHint = nullptr;
    wd::Label* lbStatus = nullptr;
    wd::Button* btnUndo = nullptr;
    wd::Button* btnRedo = nullptr;
    wd::Button* btnPlay = nullptr;
    wd::Button* btnGrid = nullptr;
    wd::Label* lbGrid = nullptr;
    wd::GameObject* propertybar = nullptr;
    wd::Label* lbPropName = nullptr;
    wd::Label* lbPropInfo = nullptr;
    wd::Label* lblSpeed = nullptr;
    wd::Slider* speedBar = nullptr;
    wd::GameObject* speedGroup = nullptr;
    bool syncingSlider_ = false;
};
