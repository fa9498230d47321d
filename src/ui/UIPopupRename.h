#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

#include <string>
#include <vector>

namespace wd {
class Button;
class GameObject;
class InputField;
class Label;
} // namespace wd

class UICountryFlagItem;

// The rename pop-up the name bar opens: the name typed, the flag chosen from the game's flags, and
// Submit, shown once something changed, which asks for a rewarded advertisement and, once it paid,
// sends the new name and then the new flag to the cloud. One at a time over the current scene.
class UIPopupRename : public wd::Component {
public:
    static constexpr float kClickGuard = 0.1f;
    static constexpr const char* AdFeature = "rename";

    wd::Ref<wd::InputField> inputName;
    wd::Ref<wd::GameObject> sprSelectedFlag;
    wd::Ref<wd::Button> buttonSubmit;
    wd::Ref<wd::Label> lblStatus;
    std::vector<wd::Ref<UICountryFlagItem>> createdFlags;
    std::string selectFragId;
    std::string newName;
    bool changeName = false;
    bool changeFlag = false;

    static UIPopupRename* Show();
    static UIPopupRename* current();

    // Shows the stored profile and hides Submit until something changes.
    void SShow();
    void OnSelectFlag(const std::string& code);
    void OnInputNameChange(const std::string& text);
    // Checks the name, then asks for the advertisement; the changes go out once it paid.
    void ClickSubmit();
    void ClickClose();
    // What Submit does once the advertisement paid: the overlay while it works, the name, then
    // the flag, "Done!" or the failure's text. Answers that text.
    wd::Task<std::string> SubmitChanges();

    void onDestroy() override;

private:
    void build();
    void refreshSubmit();
};
