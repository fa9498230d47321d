/*
 * Maps the player's profile onto keys of the preference store and raises events after coins or
 * items change. Best scores are one string of "level:score" entries joined by '-', and owned items
 * are one string of names joined the same way, so changing an entry means reading the list and
 * writing it back whole. Coins can be spent alone through checkBuy, or together with an item
 * through buyItem, which puts both writes in one transaction and notifies afterwards.
 */
#include "progression/PlayerPersistentData.h"

#include "progression/UIButtonCoin.h"
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Keeps empty pieces: "a--b" gives "a", "" and "b", and an empty text gives one empty string, so
// callers must cope with blanks.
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
    // The whole text must be used up, so "12x" and an empty text fail. `out` may already hold 12
    // in the first case, so callers must not use it after a failure.
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool fitsInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

} // namespace

float PlayerPersistentData::Coin() const { return wd::Prefs::getFloat("Coin", 0.0f); }

void PlayerPersistentData::setCoin(float value) {
    // Stored before the event, so a listener that calls Coin() reads the new balance. The event
    // carries whole coins cut towards zero: 12.9 is reported as 12.
    wd::Prefs::setFloat("Coin", value);
    const auto n = int32_t(std::trunc(value));
    OnCoinChange(n, n);
}

int32_t PlayerPersistentData::Spin() const { return wd::Prefs::getInt("Spin", 0); }
void PlayerPersistentData::setSpin(int32_t value) { wd::Prefs::setInt("Spin", value); }
std::string PlayerPersistentData::DailyReward() const { return wd::Prefs::getString("DailyReward", "2017:12:20:-1"); }
void PlayerPersistentData::setDailyReward(const std::string& value) { wd::Prefs::setString("DailyReward", value); }
std::string PlayerPersistentData::SavedUserName() const { return wd::Prefs::getString("SavedUserName", ""); }
void PlayerPersistentData::setSavedUserName(const std::string& value) { wd::Prefs::setString("SavedUserName", value); }
// A missing key counts as on, and a stored value other than 1 as off.
bool PlayerPersistentData::Sound() const { return wd::Prefs::getInt("Sound", 1) == 1; }
void PlayerPersistentData::setSound(bool on) { wd::Prefs::setInt("Sound", on ? 1 : 0); }
bool PlayerPersistentData::Slow() const { return wd::Prefs::getInt("Slow", 1) == 1; }
void PlayerPersistentData::setSlow(bool on) { wd::Prefs::setInt("Slow", on ? 1 : 0); }

bool PlayerPersistentData::soundOn() { return wd::Prefs::getInt("Sound", 1) == 1; }
bool PlayerPersistentData::slowOn() { return wd::Prefs::getInt("Slow", 1) == 1; }

std::vector<std::string> PlayerPersistentData::BestScore() const {
    return split(wd::Prefs::getString("BestScore", " 0:0"), '-');
}

void PlayerPersistentData::setBestScore(const std::vector<std::string>& entries) {
    std::string text;
    // Entries must not contain '-', because BestScore() splits the text there.
    for (size_t i = 0; i < entries.size(); ++i) text += (i ? "-" : "") + entries[i];
    wd::Prefs::setString("BestScore", text);
}

// The first entry for the level decides. A level without an entry, or with an unreadable score,
// gives 0.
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

bool PlayerPersistentData::setBestScore(int32_t levelID, int64_t score) {
    std::vector<std::string> entries = BestScore();
    const std::string fresh = std::to_string(levelID) + ":" + std::to_string(score);
    // Entries are references into the local list, so replacing one and writing the list back
    // leaves the other levels as they were.
    for (std::string& entry : entries) {
        const size_t colon = entry.find(':');
        int64_t level = 0, old = 0;
        // A malformed entry is skipped rather than trusted: only this class writes the list.
        if (colon == std::string::npos || !parseInt(std::string_view(entry).substr(0, colon), level) || !fitsInt32(level))
            continue;
        if (level != levelID) continue;
        // A failed parse can leave part of a number behind, so it is reset and an unreadable score
        // counts as 0.
        if (!parseInt(std::string_view(entry).substr(colon + 1), old)) old = 0;
        // An equal score is not a new best: with 120 stored, another 120 returns false and writes
        // nothing.
        if (old >= score) return false;
        entry = fresh;
        setBestScore(entries);
        return true;
    }
    // A level without an entry is stored whatever its score. Level 0 differs while the key is
    // unset, because the default list already holds it with score 0.
    entries.push_back(fresh);
    setBestScore(entries);
    return true;
}

std::vector<std::string> PlayerPersistentData::listShopItemOwned() const {
    std::vector<std::string> out;
    // Blank pieces and repeats are dropped and the order of first appearance is kept, so callers
    // see each name once.
    for (std::string& item : split(wd::Prefs::getString("ShopItemOwned", "LEVEL0-DOLL0"), '-'))
        if (!item.empty() && std::find(out.begin(), out.end(), item) == out.end()) out.push_back(std::move(item));
    return out;
}

void PlayerPersistentData::unlockItem(const std::string& stringData) {
    std::string text;
    // Each owned name gets a trailing '-', so the new one can be appended directly. An item
    // already owned is written again and filtered out on reading, and the event is raised either
    // way.
    for (const std::string& item : listShopItemOwned()) text += item + "-";
    wd::Prefs::setString("ShopItemOwned", text + stringData);
    OnUnlockItem(stringData);
}

bool PlayerPersistentData::hasShopItem(const std::string& itemString, int32_t id) const {
    // An id of -1 counts as owned whatever the name.
    if (id == -1 || UnlockAll) return true;
    auto owned = listShopItemOwned();
    return std::find(owned.begin(), owned.end(), itemString) != owned.end();
}

bool PlayerPersistentData::checkBuy(int32_t price) {
    if (Coin() < float(price)) return false;
    // Both branches store the lower balance before returning; the counter also animates its label.
    if (UIButtonCoin* counter = UIButtonCoin::gInstance()) counter->PlayDecreaseCoinVfx(price);
    else setCoin(Coin() - float(price));
    return true;
}

bool PlayerPersistentData::buyItem(int32_t price, const std::string& identifier) {
    // The balance is read once, so the amount checked, the amount stored and the start of the
    // countdown agree.
    const float before = Coin();
    if (price < 0 || before < float(price)) return false;
    auto owned = listShopItemOwned();
    if (std::find(owned.begin(), owned.end(), identifier) != owned.end()) return false;
    std::string text;
    for (const std::string& item : owned) text += item + "-";
    const bool stored = wd::Prefs::transaction([&] {
        // Written directly instead of through setCoin, which would tell listeners about the new
        // balance before the transaction has finished.
        wd::Prefs::setFloat("Coin", before - float(price));
        if (purchaseStepForTests) purchaseStepForTests();
        wd::Prefs::setString("ShopItemOwned", text + identifier);
        return true;
    });
    // Leaving here skips the events, so listeners do not react to a purchase that was not stored.
    if (!stored) return false;
    const auto n = int32_t(std::trunc(before - float(price)));
    // The counter counts down from the old balance; the balance itself is already stored.
    if (UIButtonCoin* counter = UIButtonCoin::gInstance()) counter->showSpent(before, price);
    else OnCoinChange(n, n);
    OnUnlockItem(identifier);
    return true;
}

// A level with nothing stored starts at 1, not 0, so a first addition of 0.5 stores 1.5.
float PlayerPersistentData::GetTotalLevelScore(int32_t levelId) const {
    return wd::Prefs::getFloat("TotalLevelScore_" + std::to_string(levelId), 1.0f);
}

void PlayerPersistentData::AddTotalLevelScore(int32_t levelId, float amount) {
    wd::Prefs::setFloat("TotalLevelScore_" + std::to_string(levelId), GetTotalLevelScore(levelId) + amount);
}
