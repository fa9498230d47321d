#pragma once
#include "platform/store/PreferenceStore.h"
#include "progression/PlayerPersistentData.h"

#include <csignal>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace wdtest {

// Brings the balance to `coins` through the wallet, as the game's own payments do.
inline void setBalance(PlayerPersistentData& profile, int64_t coins) {
    const int64_t now = profile.Coin();
    if (coins >= now) profile.credit(coins - now, "test");
    else profile.checkBuy(now - coins, "test");
}

// Runs `work` in a copy of this game process that is killed (SIGKILL, as kill -9) the moment the
// preference store is about to write `key`; true when it died there. The parent then reads what
// the store kept.
inline bool killedBeforeWriting(const std::string& key, const std::function<void()>& work) {
    wd::PreferenceStore::current()->flush();
    const pid_t child = fork();
    if (child == 0) {
        static std::string target;
        target = key;
        wd::PreferenceStore::beforeWriteForTests = [](const std::string& written) {
            if (written == target) raise(SIGKILL);
        };
        work();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace wdtest
