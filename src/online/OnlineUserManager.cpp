/*
 * Creates and edits the device's player profile in the cloud and keeps a local copy in step.
 * Changes share one order: send to the cloud, wait, and only after success write the preferences
 * and onlineUserData and raise onChange, so a failed call leaves the local copy as it was. Rename
 * and ChangeCountryFlag go through updateOwnField, which needs the document id that CreateUser
 * stored. Init only makes sure that OnlineUserCreationLoop exists, and that loop calls CreateUser.
 */
#include "online/OnlineUserManager.h"

#include "online/FireStoreManager.h"
#include "online/OnlineUserCreationLoop.h"
#include "platform/base/Log.h"
#include "platform/cloud/Cloud.h"
#include "platform/store/PreferenceStore.h"
#include "server/cloud/DocumentPath.h"

#include <random>

namespace {

bool isBlank(const std::string& text) { return OnlineUserManager::TrimName(text).empty(); }

// Searching backwards from position 0 is a test for the prefix. An error without text also counts
// as a connection problem, so the text built by failure does not end in an empty reason.
bool unreachable(const std::string& error) { return error.rfind("Cloud unreachable", 0) == 0 || error.empty(); }

// Characters, not bytes: a name of accented letters is as long as it looks.
size_t codePoints(const std::string& text) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: é is C3 A9, of
    // which only C3 counts, so its length is 1.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// The text a refused change shows: the cloud's reason when it gave one, the connection otherwise.
std::string failure(const std::string& what, const std::string& error) {
    return unreachable(error) ? what + ": Check Your Internet" : what + ": " + error;
}

// Takes its strings by value, since the coroutine can outlive the caller's arguments while it
// waits. Failures are thrown as TaskError with text for the player.
wd::Task<> updateOwnField(std::string field, std::string value, std::string what) {
    const std::string id = OnlineUserManager::UserDocumentIdFireStore();
    if (isBlank(id)) {
        wd::Log::error("Rename Fail: Document Id Not Exist");
        throw wd::TaskError(what);
    }
    wd::Task<> update = wd::Cloud::database().update(std::string(OnlineUserData::USER_COLLECTION) + "/" + id, {{field, value}});
    co_await update.whenDone();
    if (!update.isSucceeded()) throw wd::TaskError(failure(what, update.errorMessage()));
}

} // namespace

std::string OnlineUserManager::UserDocumentIdFireStore() { return wd::Prefs::getString(UserDocumentIdKey, ""); }
std::string OnlineUserManager::UserName() { return wd::Prefs::getString(UserNameKey, DefaultName); }
std::string OnlineUserManager::CountryFlagId() { return wd::Prefs::getString(CountryFlagKey, DefaultFlag); }

void OnlineUserManager::Init() { OnlineUserCreationLoop::Ensure(); }

std::string OnlineUserManager::GetRandomName() {
    // Not the game's seeded generator: every device starting from the same seed would draw the
    // same name.
    std::random_device device;
    // Both ends are included, so there are 999999 names and two devices can draw the same one;
    // profiles are told apart by document id.
    return "Noname_" + std::to_string(std::uniform_int_distribution<int>(0, 999998)(device));
}

wd::Task<> OnlineUserManager::CreateUser(std::string userName, std::string flagId) {
    wd::Log::info("Create User");
    OnlineUserData data;
    data.PlayerName = userName;
    data.CountryFlagId = flagId;
    wd::Task<std::string> add = wd::Cloud::database().add(OnlineUserData::USER_COLLECTION, data.ToFields());
    co_await add.whenDone();
    if (!add.isSucceeded()) {
        wd::Log::warning("Create User Fail: " + add.errorMessage());
        throw wd::TaskError("Check your internet connection!");
    }
    // From here on the creation loop sees a profile and stops calling CreateUser.
    wd::Prefs::setString(UserDocumentIdKey, add.result());
    wd::Prefs::setString(UserNameKey, data.PlayerName);
    onlineUserData = data;
    onChange();
    wd::Log::info("Create User Done");
}

wd::Task<std::optional<OnlineUserData>> OnlineUserManager::GetUserData(std::string userDocumentId) {
    FireStoreManager::DocumentRead read = co_await FireStoreManager::GetDocument(
        "User_" + userDocumentId, std::string(OnlineUserData::USER_COLLECTION) + "/" + userDocumentId);
    if (!read.snapshot.exists()) co_return std::nullopt;
    co_return OnlineUserData::FromSnapshot(read.snapshot);
}

std::string OnlineUserManager::TrimName(const std::string& name) {
    const char* space = " \t\n\r\f\v";
    const size_t first = name.find_first_not_of(space);
    if (first == std::string::npos) return {};
    // The + 1 is needed because both positions lie inside the kept text: in " Ann " they are 1 and
    // 3, which gives length 3.
    return name.substr(first, name.find_last_not_of(space) - first + 1);
}

std::string OnlineUserManager::NameProblem(const std::string& name) {
    if (name.empty()) return "Your name can't be empty!";
    if (!wd::cloud::isCleanText(name, true)) return "Your name may only use letters, digits, spaces and punctuation.";
    const size_t length = codePoints(name);
    // Both limits are themselves allowed lengths. The messages spell out 3 and 20, so they must
    // change together with the constants.
    if (length < size_t(MinNameLength)) return "Your name needs at least 3 characters.";
    if (length > size_t(MaxNameLength)) return "Your name can have at most 20 characters.";
    return {};
}

wd::Task<> OnlineUserManager::Rename(std::string newName) {
    // The trimmed name is the one checked, sent and stored.
    newName = TrimName(newName);
    if (std::string problem = NameProblem(newName); !problem.empty()) throw wd::TaskError(problem);
    co_await updateOwnField("PlayerName", newName, "Rename Fail");
    onlineUserData.PlayerName = newName;
    wd::Prefs::setString(UserNameKey, newName);
    onChange();
    wd::Log::info("Rename Done");
}

wd::Task<> OnlineUserManager::ChangeCountryFlag(std::string newFlag) {
    co_await updateOwnField("CountryFlagId", newFlag, "Change Flag Fail");
    onlineUserData.CountryFlagId = newFlag;
    wd::Prefs::setString(CountryFlagKey, newFlag);
    onChange();
    wd::Log::info("Change Flag Done");
}
