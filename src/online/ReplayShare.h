#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Task.h"

// Saved replays shared through the cloud's file store under a short code. Sharing sends the
// replay and its run summary as they are saved; opening a code brings both down, checks them as
// strictly as the replay list reads its own files, and only then saves them under a name, so a
// damaged or hostile download never replaces a replay the player has.
class ReplayShare {
public:
    // The code as the server spells it (letters upper-case, spaces and dashes dropped), or
    // nothing when what was typed cannot be a code.
    static std::optional<std::string> NormaliseCode(std::string_view typed);
    // Shares the saved replay `name` and answers its code; fails with the reason when there is no
    // such replay, it is damaged, or the cloud refused it.
    static wd::Task<std::string> Share(std::string name);
    // Saves the replay shared under `code` as the replay `name` (with its summary when it has
    // one; an older summary of that name goes). Fails with the reason and changes nothing when the
    // code is unknown, the download broke off or the files are damaged.
    static wd::Task<> Open(std::string code, std::string name);
    // The name an opened replay gets unless the player gives one.
    static std::string DefaultName(const std::string& code) { return "Shared " + code; }
};
