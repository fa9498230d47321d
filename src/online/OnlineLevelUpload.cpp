/*
 * Takes a player's finished level online and keeps account of the coins held for it. After the
 * checks an upload takes the hold, writes two files and last the document; once the hold is taken,
 * a failure or cancel before publication ends in giveBack. The preference PendingHoldKey ties the
 * steps together: it names the level whose coins are held, payBack refunds only while it still
 * holds that id, and SettlePendingHold reads it later to finish what an interrupted upload left
 * open. The mark must therefore be written before anything is sent.
 */
#include "online/OnlineLevelUpload.h"

#include "editor/FinishedRunMark.h"
#include "editor/LevelEditorManager.h"
#include "online/OnlineLevelData.h"
#include "online/OnlineLevelManager.h"
#include "online/OnlineTimeManager.h"
#include "platform/base/CorrectName.h"
#include "platform/base/Log.h"
#include "platform/cloud/Cloud.h"
#include "platform/store/PreferenceStore.h"
#include "progression/PlayerPersistentData.h"

#include <fstream>
#include <sstream>

namespace {

using Outcome = OnlineLevelUpload::Outcome;
using Result = OnlineLevelUpload::Result;

bool isBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened or read gives
// none, while an empty file gives an empty string.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

// Gives the held coins of upload `id` back, once: the pending mark goes in the same step.
bool payBack(const std::string& id) {
    PlayerPersistentData* wallet = PlayerPersistentData::gInstance();
    // The mark is compared inside the credit step, so a second call for the same id finds the key
    // gone and its callback returns false.
    return wallet && wallet->credit(OnlineLevelManager::HeldCoins, "online_level_hold_back", [&] {
        if (wd::Prefs::getString(OnlineLevelUpload::PendingHoldKey) != id) return false;
        wd::Prefs::deleteKey(OnlineLevelUpload::PendingHoldKey);
        return true;
    });
}

// Gives the held coins back; the outcome's message says so.
Result giveBack(Outcome outcome, const std::string& what, const std::string& id) {
    payBack(id);
    return {outcome, what + " Your " + std::to_string(OnlineLevelManager::HeldCoins) + " coins are back.", ""};
}

// Waits on whenDone instead of the step itself, so a failure comes back as false and the caller
// can still return the coins.
wd::Task<bool> succeeded(wd::Task<> step) {
    co_await step.whenDone();
    if (!step.isSucceeded()) wd::Log::warning("Upload step failed: " + step.errorMessage());
    co_return step.isSucceeded();
}

} // namespace

bool OnlineLevelUpload::CanUpload(const EditorMap& map) {
    return map.isInvalid && map.canUpload && FinishedRunMark::IsMarked(map);
}

wd::Task<OnlineLevelUpload::Result> OnlineLevelUpload::UploadOnlineLevel(EditorMap map, std::string owner,
                                                                         std::shared_ptr<Cancel> cancel) {
    // Later checks read cancel without a null test, so a caller that passes none gets a private
    // flag that stays false.
    if (!cancel) cancel = std::make_shared<Cancel>();
    const std::string correctedOwner = wd::CorrectName(owner);
    if (!CanUpload(map))
        co_return Result{Outcome::NotFinished, "Finish a run of this level in the editor before you upload it.", ""};
    if (isBlank(correctedOwner)) co_return Result{Outcome::EmptyName, "Your name can't empty!", ""};
    // One upload holds coins at a time: an earlier one not yet settled is settled first.
    if (!wd::Prefs::getString(PendingHoldKey).empty()) {
        const bool settled = co_await SettlePendingHold();
        if (!settled) co_return Result{Outcome::Failed, "Upload fail! The last upload is not settled yet.", ""};
    }
    // The id exists before the coins are taken, because the mark written with them must name the
    // document that SettlePendingHold will look up.
    const std::string id = OnlineLevelData::NewDocumentId();
    PlayerPersistentData* wallet = PlayerPersistentData::gInstance();
    // A missing wallet is answered like too few coins.
    if (!wallet || !wallet->checkBuy(OnlineLevelManager::HeldCoins, "online_level_hold", [&] {
            wd::Prefs::setString(PendingHoldKey, id);
            return true;
        }))
        co_return Result{Outcome::NotEnoughCoin, "Not enough coin!", ""};

    // The record starts with Timestamp::now(), which stays in place when no network source
    // answers.
    OnlineLevelData record = OnlineLevelData::ForUpload(id, map.mapName.str(), correctedOwner, wd::Timestamp::now());
    // The network time is asked for without holding the frame; the overlay keeps working.
    if (std::optional<OnlineTimeManager::DateTime> time = co_await OnlineTimeManager::GetCurrentTime())
        record.Time = wd::Timestamp{time->time_since_epoch().count(), 0};
    if (cancel->requested) co_return giveBack(Outcome::Cancelled, "Upload cancelled.", id);

    // The level data comes from the saved file, found by the map's corrected name; only the name
    // and the preview are taken from the map passed in.
    const std::string localFile =
        LevelEditorManager::GetLocalLevelPath(LevelEditorManager::CorrectName(map.mapName.str()), "lvl");
    std::optional<std::string> bytes = readFile(localFile);
    if (!bytes) {
        wd::Log::warning("Upload fail: cannot read " + localFile);
        co_return giveBack(Outcome::Failed, "Upload fail!", id);
    }
    // A map without an image still uploads a preview, with no bytes in it.
    const std::string preview = map.image ? std::string(map.image->begin(), map.image->end()) : std::string();
    wd::CloudStorage& store = wd::Cloud::storage();
    // Both files go up before the document, so a failure or cancel here leaves no document
    // pointing at missing files.
    if (!co_await succeeded(
            store.upload(record.DataFilePath(), *bytes, OnlineLevelData::LEVEL_DATA_CONTENT_TYPE, record.FileMetadata(id))))
        co_return giveBack(Outcome::Failed, "Upload fail!", id);
    if (cancel->requested) co_return giveBack(Outcome::Cancelled, "Upload cancelled.", id);
    if (!co_await succeeded(
            store.upload(record.ImageFilePath(), preview, OnlineLevelData::LEVEL_IMAGE_CONTENT_TYPE, record.FileMetadata(id))))
        co_return giveBack(Outcome::Failed, "Upload fail!", id);
    if (cancel->requested) co_return giveBack(Outcome::Cancelled, "Upload cancelled.", id);

    const std::string path = OnlineLevelData::DocumentPath(id);
    if (!co_await succeeded(wd::Cloud::database().set(path, record.ToFields()))) {
        // The answer may have been lost after the server stored it: ask before giving coins back.
        wd::Task<wd::DocumentSnapshot> check = wd::Cloud::database().get(path);
        co_await check.whenDone();
        // Only a successful read that is not from the cache and finds the document turns the
        // failed write into a publication.
        if (!check.isSucceeded() || !check.result().exists() || check.result().fromCache())
            co_return giveBack(Outcome::Failed, "Upload fail!", id);
    }
    OnlineLevelManager::MyLevelDocumentIDList.MoveToFront(id);
    wd::Prefs::deleteKey(PendingHoldKey); // published: the hold is the level's now
    if (cancel->requested) {
        // The mark returns before the delete is sent: if the game closes during the wait,
        // SettlePendingHold can ask whether the document is gone, and payBack needs the key to
        // equal id before it credits.
        wd::Prefs::setString(PendingHoldKey, id);
        if (co_await succeeded(wd::Cloud::database().remove(path))) {
            OnlineLevelManager::MyLevelDocumentIDList.Remove(id);
            co_return giveBack(Outcome::Cancelled, "Upload cancelled.", id);
        }
        // The delete did not succeed, so the level is treated as online and its hold is no longer
        // pending.
        wd::Prefs::deleteKey(PendingHoldKey);
        co_return Result{Outcome::Published,
                         "Your level was online before the cancel arrived: it stays, and you can claim the coins back "
                         "after 24 hours.",
                         id};
    }
    wd::Log::info("Upload Done: true");
    co_return Result{Outcome::Published, "Upload done!", id};
}

wd::Task<bool> OnlineLevelUpload::SettlePendingHold() {
    const std::string id = wd::Prefs::getString(PendingHoldKey);
    if (id.empty()) co_return true;
    wd::Task<wd::DocumentSnapshot> check = wd::Cloud::database().get(OnlineLevelData::DocumentPath(id));
    co_await check.whenDone();
    // Only the server's own answer decides; a cached or failed read says nothing.
    if (!check.isSucceeded() || check.result().fromCache()) co_return false;
    if (check.result().exists()) {
        // The key is read again because it may have changed during the wait; only this id's mark
        // may go. No coins move here, since the published level keeps its hold.
        if (wd::Prefs::getString(PendingHoldKey) == id) wd::Prefs::deleteKey(PendingHoldKey);
        co_return true;
    }
    wd::Log::info("The upload of " + id + " never published its level: its held coins come back");
    payBack(id);
    // Asks the key and not payBack's result: with no wallet the mark is still there, so the answer
    // is false and a caller can try again later, while a mark cleared meanwhile by another call
    // counts as settled.
    co_return wd::Prefs::getString(PendingHoldKey).empty();
}
