/*
 * Maps the player's profile onto entries of the preference store, with lists packed into
 * dash-separated text. Coin changes go through changeBalance(), which writes the new balance and
 * the caller's own entries in one transaction. Purchases and prizes read the owned list, build the
 * new text, store it and only then tell the listeners, so a listener that reads the profile finds
 * the new state. The static switches read the store directly and need no instance.
 */
#include "progression/PlayerPersistentData.h"

#include "platform/base/Log.h"
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Keeps empty pieces: "a--b" gives "a", "" and "b", and an empty text gives one empty piece.
// Callers have to skip those themselves.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// Parses a decimal integer; leading spaces are accepted, as the stored default " 0:0" has one.
bool parseInt(std::string_view text, int64_t& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up, so "12x" fails, as does a number too large for 64 bits.
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool fitsInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

} // namespace

int64_t PlayerPersistentData::Coin() const {
    // The balance is the decimal text of a 64-bit integer; older copies stored a float.
    const std::string text = wd::Prefs::getString("Coin", "");
    if (text.empty()) {
        const float old = wd::Prefs::getFloat("Coin", 0.0f);
        // Written as a negated test so that NaN, which compares false with everything, also reads
        // as 0.
        if (!(old > 0)) return 0;
        // Converting a float beyond the 64-bit range is undefined, so balances from 9.2e18 up are
        // pinned to the maximum before the cast. Smaller ones lose their fraction: 12.9 reads as
        // 12.
        return old >= 9.2e18f ? INT64_MAX : int64_t(std::trunc(old));
    }
    int64_t balance = 0;
    if (!parseInt(text, balance) || balance < 0) {
        wd::Log::error("Coin balance unreadable (\"" + text + "\"): read as 0");
        return 0;
    }
    return balance;
}

bool PlayerPersistentData::changeBalance(int64_t delta, const std::string& reason, const std::function<bool()>& alongside) {
    const int64_t before = Coin();
    int64_t after = 0;
    // Refuses overflow and debt before anything is written: 50 coins with a change of -80 would
    // leave -30, so the call fails and the 50 stay.
    if (__builtin_add_overflow(before, delta, &after) || after < 0) return false;
    const bool stored = wd::Prefs::transaction([&] {
        wd::Prefs::setString("Coin", std::to_string(after));
        // No callback counts as success; calling an empty std::function would throw.
        return !alongside || alongside();
    });
    if (!stored) {
        wd::Log::error("COINS " + std::to_string(delta) + " for " + reason + " not stored");
        return false;
    }
    wd::Log::info("COINS " + std::string(delta >= 0 ? "+" : "") + std::to_string(delta) + " for " + reason + ": " +
                  std::to_string(before) + " -> " + std::to_string(after));
    // Comes after the transaction, so listeners never hear of a balance that was not stored, and
    // Coin() already answers the new one.
    OnCoinChange(before, after);
    return true;
}

bool PlayerPersistentData::credit(int64_t amount, const std::string& reason, const std::function<bool()>& alongside) {
    return amount >= 0 && changeBalance(amount, reason, alongside);
}

int32_t PlayerPersistentData::Spin() const { return wd::Prefs::getInt("Spin", 0); }
void PlayerPersistentData::setSpin(int32_t value) { wd::Prefs::setInt("Spin", value); }
std::string PlayerPersistentData::DailyReward() const { return wd::Prefs::getString("DailyReward", "2017:12:20:-1"); }
void PlayerPersistentData::setDailyReward(const std::string& value) { wd::Prefs::setString("DailyReward", value); }
std::string PlayerPersistentData::SavedUserName() const { return wd::Prefs::getString("SavedUserName", ""); }
void PlayerPersistentData::setSavedUserName(const std::string& value) { wd::Prefs::setString("SavedUserName", value); }
// An entry that was never written reads as on; once written, only the value 1 does. The other
// switches follow the same rule.
bool PlayerPersistentData::Sound() const { return wd::Prefs::getInt("Sound", 1) == 1; }
void PlayerPersistentData::setSound(bool on) { wd::Prefs::setInt("Sound", on ? 1 : 0); }
bool PlayerPersistentData::Slow() const { return wd::Prefs::getInt("Slow", 1) == 1; }
void PlayerPersistentData::setSlow(bool on) { wd::Prefs::setInt("Slow", on ? 1 : 0); }
bool PlayerPersistentData::CameraPunch() const { return punchOn(); }
void PlayerPersistentData::setCameraPunch(bool on) { wd::Prefs::setInt("CameraPunch", on ? 1 : 0); }

bool PlayerPersistentData::Blood() const { return wd::Prefs::getInt("Blood", 1) == 1; }
void PlayerPersistentData::setBlood(bool on) { wd::Prefs::setInt("Blood", on ? 1 : 0); }

bool PlayerPersistentData::soundOn() { return wd::Prefs::getInt("Sound", 1) == 1; }
bool PlayerPersistentData::slowOn() { return wd::Prefs::getInt("Slow", 1) == 1; }
bool PlayerPersistentData::punchOn() { return wd::Prefs::getInt("CameraPunch", 1) == 1; }
bool PlayerPersistentData::bloodOn() { return wd::Prefs::getInt("Blood", 1) == 1; }

std::vector<std::string> PlayerPersistentData::BestScore() const { return split(wd::Prefs::getString("BestScore", " 0:0"), '-'); }

// Joins with the dash that BestScore() splits on, so an entry must not contain one itself. This
// replaces the whole list.
void PlayerPersistentData::setBestScore(const std::vector<std::string>& entries) {
    std::string text;
    for (size_t i = 0; i < entries.size(); ++i) text += (i ? "-" : "") + entries[i];
    wd::Prefs::setString("BestScore", text);
}

// The first entry for the level decides. With "3:1200-5:800" level 5 answers 800, while a level
// without an entry, or with an unreadable score, answers 0.
int64_t PlayerPersistentData::getBestScore(int32_t levelID) const {
    for (const std::string& entry : BestScore()) {
        const size_t colon = entry.find(':');
        int64_t level = 0, score = 0;
        if (colon == std::string::npos || !parseInt(std::string_view(entry).substr(0, colon), level)) continue;
        if (level != levelID) continue;
        return parseInt(std::string_view(entry).substr(colon + 1), score) ? score : 0;
    }
    return 0;
}

// Rewrites the level's entry in place and keeps the others, malformed ones included. With
// "3:1200-5:800" stored, 900 for level 5 makes it "3:1200-5:900", while 800 changes nothing
// because an equal score does not beat the old one. A level without an entry is appended whatever
// its score.
bool PlayerPersistentData::setBestScore(int32_t levelID, int64_t score) {
    std::vector<std::string> entries = BestScore();
    const std::string fresh = std::to_string(levelID) + ":" + std::to_string(score);
    for (std::string& entry : entries) {
        const size_t colon = entry.find(':');
        int64_t level = 0, old = 0;
        // A malformed entry is skipped rather than trusted: only this class writes the list.
        if (colon == std::string::npos || !parseInt(std::string_view(entry).substr(0, colon), level) || !fitsInt32(level))
            continue;
        if (level != levelID) continue;
        // An unreadable score counts as 0, so the next positive score replaces it.
        if (!parseInt(std::string_view(entry).substr(colon + 1), old)) old = 0;
        if (old >= score) return false;
        entry = fresh;
        setBestScore(entries);
        return true;
    }
    entries.push_back(fresh);
    setBestScore(entries);
    return true;
}

std::vector<std::string> PlayerPersistentData::listShopItemOwned() const {
    std::vector<std::string> out;
    // Drops empty pieces and repeats and keeps the order of first appearance:
    // "LEVEL0--DOLL0-LEVEL0" gives LEVEL0 and DOLL0. A profile without the entry owns the two
    // starting items.
    for (std::string& item : split(wd::Prefs::getString("ShopItemOwned", "LEVEL0-DOLL0"), '-'))
        if (!item.empty() && std::find(out.begin(), out.end(), item) == out.end()) out.push_back(std::move(item));
    return out;
}

// Appends without asking whether the item is owned already. A repeat disappears when the list is
// next read, but OnUnlockItem fires either way.
void PlayerPersistentData::unlockItem(const std::string& stringData) {
    std::string text;
    for (const std::string& item : listShopItemOwned()) text += item + "-";
    wd::Prefs::setString("ShopItemOwned", text + stringData);
    OnUnlockItem(stringData);
}

bool PlayerPersistentData::hasShopItem(const std::string& itemString, int32_t id) const {
    // An id of -1 counts as owned without looking at the list.
    if (id == -1 || UnlockAll) return true;
    auto owned = listShopItemOwned();
    return std::find(owned.begin(), owned.end(), itemString) != owned.end();
}

bool PlayerPersistentData::checkBuy(int64_t price, const std::string& reason, const std::function<bool()>& alongside) {
    // A negative price is turned away because subtracting it would add coins.
    return price >= 0 && changeBalance(-price, reason, alongside);
}

bool PlayerPersistentData::buyItem(int64_t price, const std::string& identifier) {
    if (price < 0) return false;
    auto owned = listShopItemOwned();
    // Looks at the stored list rather than hasShopItem(), so the UnlockAll switch does not block a
    // purchase.
    if (std::find(owned.begin(), owned.end(), identifier) != owned.end()) return false;
    std::string text;
    // The text is built before the transaction, and each owned item brings its own trailing dash:
    // LEVEL0 and DOLL0 become "LEVEL0-DOLL0-", ready for the new identifier.
    for (const std::string& item : owned) text += item + "-";
    const bool bought = changeBalance(-price, "buying " + identifier, [&] {
        wd::Prefs::setString("ShopItemOwned", text + identifier);
        return true;
    });
    // Fires after changeBalance() has returned, so coin listeners hear of the purchase before item
    // listeners do.
    if (bought) OnUnlockItem(identifier);
    return bought;
}

// Opens its own transaction instead of using changeBalance(), as no coins move. An item owned
// already is not a failure here, unlike in buyItem(): the list stays as it is, `alongside` still
// runs so that a prize can be marked as collected, and only the unlock event is left out.
bool PlayerPersistentData::grantItem(const std::string& identifier, const std::string& reason,
                                     const std::function<bool()>& alongside) {
    auto owned = listShopItemOwned();
    const bool isNew = std::find(owned.begin(), owned.end(), identifier) == owned.end();
    std::string text;
    for (const std::string& item : owned) text += item + "-";
    const bool stored = wd::Prefs::transaction([&] {
        if (isNew) wd::Prefs::setString("ShopItemOwned", text + identifier);
        return !alongside || alongside();
    });
    if (!stored) {
        wd::Log::error("ITEM " + identifier + " for " + reason + " not stored");
        return false;
    }
    wd::Log::info("ITEM " + identifier + " for " + reason + (isNew ? "" : " (owned already)"));
    if (isNew) OnUnlockItem(identifier);
    return true;
}

float PlayerPersistentData::GetTotalLevelScore(int32_t levelId) const {
    // A level without an entry starts at 1, not 0, so a first AddTotalLevelScore() of 50 stores
    // 51.
    return wd::Prefs::getFloat("TotalLevelScore_" + std::to_string(levelId), 1.0f);
}

void PlayerPersistentData::AddTotalLevelScore(int32_t levelId, float amount) {
    wd::Prefs::setFloat("TotalLevelScore_" + std::to_string(levelId), GetTotalLevelScore(levelId) + amount);
}
