/*
 * Takes a level from the Upload button to an outcome message. Start checks the connection and asks
 * for agreement, and only an OK leads on to upload, which checks the level and the coins, shows
 * the overlay and sends. Both steps are asynchronous, so the callbacks carry the shared map along
 * to keep it alive.
 */
#include "ui/UploadLevelFlow.h"

#include "dialogs/LoadingUI.h"
#include "dialogs/MessageBoxManager.h"
#include "editor/EditorMap.h"
#include "online/InternetController.h"
#include "online/OnlineLevelManager.h"
#include "online/OnlineLevelUpload.h"
#include "online/OnlineUserManager.h"
#include "platform/base/Log.h"
#include "progression/PlayerPersistentData.h"

namespace UploadLevelFlow {
namespace {

void showMessage(const std::string& text) {
    if (MessageBoxManager* boxes = MessageBoxManager::Instance()) boxes->ShowTextMessage(text);
}

void upload(const std::shared_ptr<EditorMap>& map) {
    // Told before anything is held or sent; the upload checks all of it again itself.
    if (!OnlineLevelUpload::CanUpload(*map)) return showMessage("Finish a run of this level in the editor before you upload it.");
    PlayerPersistentData* wallet = PlayerPersistentData::gInstance();
    if (!wallet || wallet->Coin() < OnlineLevelManager::HeldCoins) return showMessage("Not enough coin!");
    // One flag shared by the overlay, which sets it, and the upload, which is given it. It has to
    // outlive this function, which returns while the upload is still running.
    auto cancel = std::make_shared<OnlineLevelUpload::Cancel>();
    if (LoadingUI* overlay = LoadingUI::Instance())
        overlay->ShowWithCancelAction("Uploading", [cancel] { cancel->requested = true; });
    OnlineLevelUpload::UploadOnlineLevel(*map, OnlineUserManager::UserName(), cancel)
        .then([](wd::Task<OnlineLevelUpload::Result>& done) {
            // Hidden on success and failure alike, and before the message is shown.
            if (LoadingUI* overlay = LoadingUI::Instance()) overlay->Hide();
            // A failed task has no result to read, so it gets a fixed text.
            const std::string message = done.isSucceeded() ? done.result().message : "Upload fail!";
            wd::Log::info("Upload outcome: " + message);
            showMessage(message);
        });
}

} // namespace

void Start(const std::shared_ptr<EditorMap>& map) {
    if (!map) return;
    InternetController::Instance().CheckInternet([map](bool connected) {
        MessageBoxManager* boxes = MessageBoxManager::Instance();
        // Without a connection the flow ends here and the terms are not shown.
        if (!connected || !boxes) return;
        MessageBoxConfig config;
        config.SetText(OnlineLevelUpload::HoldMessage).SetCancelButton(true).SetOkButtonNormal(true).SetOkButtonText("Agree");
        config.OnHideEndAction = [map](bool ok, const std::string&) {
            if (ok) upload(map);
        };
        boxes->ShowMessage(config);
    });
}

} // namespace UploadLevelFlow
