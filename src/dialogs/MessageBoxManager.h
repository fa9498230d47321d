#pragma once
#include "common/Singleton.h"
#include "dialogs/MessageBoxConfig.h"
#include "platform/core/Prefab.h"

#include <string>
#include <vector>

class MessageBox;

// Shows the game's message boxes, each above the ones already shown (they are not queued). One
// process-wide instance on its own UI root, surviving scene changes; `Ensure` makes it.
class MessageBoxManager : public GameSingleton<MessageBoxManager> {
public:
    wd::Prefab messageBoxPrefab; // the box's template; the game's own look by default

    static MessageBoxManager* Ensure();

    MessageBox* ShowMessage(const MessageBoxConfig& config);
    // A box with `text` and the plain OK button labelled "Ok", closing on OK.
    MessageBox* ShowTextMessage(const std::string& text);

    // The boxes shown now (closing ones included), oldest first.
    std::vector<MessageBox*> Boxes() const;
    // The front box that still takes taps, or null.
    static MessageBox* TopBox();
    // Whether a box takes taps now: screens below leave their keys alone meanwhile.
    static bool IsShowing() { return TopBox() != nullptr; }

    // The game's own box: backdrop, panel, text, input and the button row.
    static wd::Prefab defaultTemplate();

protected:
    void onAwake() override;
};
