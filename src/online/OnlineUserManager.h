#pragma once
#include "online/OnlineUserData.h"
#include "platform/base/Event.h"
#include "platform/core/Task.h"

#include <optional>
#include <string>

// This device's cloud profile: a document of "user" made without asking on first start, under a
// random name; its id, name and flag kept in the preference store as the cloud last confirmed
// them. Asynchronous operations complete on the main thread; a failed one carries the text the
// player is shown.
class OnlineUserManager {
public:
    static constexpr const char* UserDocumentIdKey = "UserDocumentIdFireStore";
    static constexpr const char* UserNameKey = "UserName";
    static constexpr const char* CountryFlagKey = "UserCountryFlagId";
    static constexpr const char* DefaultName = "Noname";
    static constexpr const char* DefaultFlag = "in";
    static constexpr int MinNameLength = 3;
    static constexpr int MaxNameLength = 20;

    static inline OnlineUserData onlineUserData;
    // Raised after the profile is created or its name or flag changed.
    static inline wd::Event<> onChange;

    static std::string UserDocumentIdFireStore();
    static std::string UserName();
    static std::string CountryFlagId();

    // Starts the creation loop (one try a second until this device has a profile) and returns.
    static void Init();
    // "Noname_" + a random number from 0 to 999998.
    static std::string GetRandomName();
    static wd::Task<> CreateUser(std::string userName, std::string flagId);
    // Another (or this) player's profile; none when that document does not exist.
    static wd::Task<std::optional<OnlineUserData>> GetUserData(std::string userDocumentId);
    // Both refuse before sending anything when the profile does not exist yet or the value breaks
    // the name rules; the local profile follows the cloud only once it took the change.
    static wd::Task<> Rename(std::string newName);
    static wd::Task<> ChangeCountryFlag(std::string newFlag);

    // `name` without white space at its ends.
    static std::string TrimName(const std::string& name);
    // Why `name` (already trimmed) cannot be a player's name, or empty when it can: 3 to 20
    // characters of plain single-line text.
    static std::string NameProblem(const std::string& name);
};
