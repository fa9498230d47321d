#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <string>

struct EditorMap;
class MiniMapDisplay;
class UISelectLevelEditor;

namespace wd {
class Button;
class GameObject;
class Label;
class Transform;
class UISprite;
} // namespace wd

// One card of "My levels": a saved level with its preview, its plan, its name and what it holds,
// the warning when it cannot be played yet, and its buttons (the card itself plays it, or opens
// it in the editor while it is not playable; Edit, Rename, Delete, and Upload where uploads are
// offered). The last card of the list makes a new level.
class UILevelEditorItem : public wd::Component {
public:
    static constexpr float kWidth = 760, kHeight = 150;
    // Filled by the online levels: what the Upload button does. While empty no card shows one.
    static inline std::function<void(const std::shared_ptr<EditorMap>&, UILevelEditorItem&)> uploadAction;

    bool isNewLevel = false;
    std::shared_ptr<EditorMap> linkMap; // none on the new-level card
    wd::Ref<wd::Button> button;         // the card: ClickMap
    wd::Ref<wd::Label> lblLevelName, lblInfo;
    wd::Ref<wd::UISprite> sprMiniMap; // the preview picture
    wd::Ref<wd::GameObject> ActiveObjectNotNull, ActiveObjectNull, exclamationMark, playMark;
    wd::Ref<MiniMapDisplay> miniMapDisplay;
    wd::Ref<wd::Button> btnEdit, btnRename, btnDelete, btnUpload;
    wd::Ref<UISelectLevelEditor> uiController;

    // A card under `parent` for `map`, or the new-level card when `map` is null.
    static UILevelEditorItem* create(wd::Transform* parent, std::shared_ptr<EditorMap> map, UISelectLevelEditor* list);
    // Shows the level (or the new-level look): name, preview, plan, warning, upload button.
    void SetLevel(std::shared_ptr<EditorMap> map);
    // The editor's verdict (`isInvalid`, true when good), and something besides the doll: a level
    // just named holds the doll alone, and its record says good until the editor first judges it.
    static bool IsPlayable(const EditorMap& map);
    // The name shown on the card: the level's, shortened to fit with an ellipsis.
    static std::string shownName(const std::string& name);

    void ClickMap();
    void ClickEdit();
    void ClickRename();
    void ClickDelete();
    void ClickUpload();

private:
    void showPreview(const EditorMap& map);
};
