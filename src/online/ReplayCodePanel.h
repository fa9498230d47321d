#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace wd {
class Button;
class InputField;
class Label;
class Transform;
} // namespace wd

// The panel of a replay's share code. Sharing: it sends the saved replay (ReplayShare) and shows
// the code other players type, or why it could not be shared. Opening: the player types a code,
// and the replay comes down under its own name; the panel closes once it is saved and stays open
// with the code and the reason when it was not.
class ReplayCodePanel : public wd::Component {
public:
    enum class Mode { Share, Open };

    // Shares the saved replay `name` and shows its code.
    static ReplayCodePanel* ShowShare(const std::string& name);
    // Asks for a code; `opened` gets the name the replay was saved under.
    static ReplayCodePanel* ShowOpen(std::function<void(const std::string& name)> opened);
    static ReplayCodePanel* current();

    // The code as shown: two groups of four.
    static std::string Spaced(const std::string& code);

    Mode mode = Mode::Share;
    wd::Label* lblCode = nullptr;   // the code (sharing)
    wd::Label* lblStatus = nullptr; // what is going on, or why it failed
    wd::InputField* inputCode = nullptr;
    wd::Button* btnOpen = nullptr;
    void ClickOpen();
    void ClickClose();
    bool isWaiting() const { return waiting_; }
    const std::string& code() const { return code_; }

    void onDestroy() override;

private:
    wd::Transform* build(const std::string& title);
    void share(const std::string& name);

    bool waiting_ = false;
    std::string code_;
    std::function<void(const std::string&)> opened_;
};
