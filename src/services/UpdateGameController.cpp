/*
 * Checks once for a newer version, `kDelaySeconds` after start, and offers the download in a
 * message box whose OK button opens the game's page through RatePrompt.
 */
#include "services/UpdateGameController.h"

#include "dialogs/MessageBoxManager.h"
#include "platform/core/Time.h"
#include "services/RatePrompt.h"
#include "services/VorelBridge.h"

void UpdateGameController::start() { startedAt_ = wd::Time::realtimeSinceStartup(); }

void UpdateGameController::update() {
    if (asked_ || wd::Time::realtimeSinceStartup() < startedAt_ + kDelaySeconds) return;
    // Set before the check, so it runs once even when there is no update or no message box manager
    // to show it.
    asked_ = true;
    if (!VorelBridge::CheckForUpdate()) return;
    if (MessageBoxManager* boxes = MessageBoxManager::Instance())
        boxes->ShowMessage(MessageBoxConfig()
                               .SetText("New version available!\nDownload it?")
                               .SetOkButtonNormal(true)
                               .SetOkButtonText("Download")
                               .SetCancelButton(true)
                               .SetCancelButtonText("Later")
                               .SetOkAction([](const std::string&) { RatePrompt::OpenGamePage(); }));
}
