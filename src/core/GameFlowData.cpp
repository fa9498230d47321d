/*
 * Prepares the game's shared data at start-up and answers lookups in it afterwards. LoadOnceTime()
 * parses the language packs, selects English, clears the collected coins if a new day has begun
 * and puts the levels in price order. Later calls search the level list and item pools by name, or
 * fetch texts from the selected pack. Scroll positions and the coin date live in the preference
 * store, while achievement calls are passed on to whichever service is hooked in.
 */
#include "core/GameFlowData.h"

#include "core/CalendarDate.h"
#include "common/Hook.h"
#include "core/IAchievementService.h"
#include "platform/base/Log.h"
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <charconv>

namespace {

// Parses without exceptions: bad input comes back as a discarded value. Empty text, broken JSON
// and a non-object all end as an empty object, so lookups still work and simply find nothing; only
// the last two are logged.
nlohmann::json parsePack(const std::string& text, const char* name) {
    if (text.empty()) return nlohmann::json::object();
    nlohmann::json pack = nlohmann::json::parse(text, nullptr, false);
    if (pack.is_discarded() || !pack.is_object()) {
        wd::Log::error(std::string("Language pack ") + name + " is not a JSON object; its texts are empty");
        return nlohmann::json::object();
    }
    return pack;
}

// "day:month:year"; anything unreadable counts as the default 1:1:1970.
CalendarDate parseDayMonthYear(const std::string& text) {
    int parts[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // The last part runs to the end of the text, so "1:2:3:4" leaves "3:4" for the year and is
        // refused by the check below.
        size_t end = i < 2 ? text.find(':', start) : text.size();
        if (end == std::string::npos) return {};
        auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, parts[i]);
        // The whole part must be a number: "12x" stops early at the x and is refused, as is an
        // empty part.
        if (ec != std::errc() || ptr != text.data() + end) return {};
        start = end + 1;
    }
    // Turns the order round, so "5:3:2024" becomes year 2024, month 3, day 5.
    return {parts[2], parts[1], parts[0]};
}

} // namespace

void GameFlowData::LoadOnceTime() {
    langEN = parsePack(langEngPack, "EN");
    langRUS = parsePack(langRusPack, "RUS");
    langGER = parsePack(langGerPack, "GER");
    langSPN = parsePack(langSpnPack, "SPN");
    langITA = parsePack(langItaPack, "ITA");
    // This is a copy, so later changes to langEN do not reach the selected pack.
    selectedLangpack = langEN;
    TimeInEditorMode = 0;
    CheckResetCollectCoinLevel();
    SortLevels();
    // Keeping the screen awake is the desktop window's business (it disables the screen saver).
}

// Runs at most once per calendar day. Without a stored date the default of 1970 counts as past, so
// the first start resets too; a clock set back does not.
void GameFlowData::CheckResetCollectCoinLevel() {
    const CalendarDate today = CalendarDate::today();
    const CalendarDate stored = parseDayMonthYear(wd::Prefs::getString("LastDayCheckCollectCoin", "1:1:1970"));
    if (!(today > stored)) return;
    wd::Prefs::setString("LastDayCheckCollectCoin",
                         std::to_string(today.day) + ":" + std::to_string(today.month) + ":" + std::to_string(today.year));
    for (auto& level : levelList)
        if (level) wd::Prefs::setString(level->collectedCoinKey(), "");
}

void GameFlowData::SortLevels() {
    // This exact exchange order fixes how levels of equal price end up.
    const size_t n = levelList.size();
    // Equal prices can change places, so a stable sort would give another result. With A at 2, B
    // at 2 and C at 1, C swaps with A and the order becomes C, B, A. Writing i + 1 < n also keeps
    // an empty list from wrapping below zero.
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (levelList[j]->price < levelList[i]->price) std::swap(levelList[i], levelList[j]);
    for (size_t i = 0; i < n; ++i) levelList[i]->levelOrder = int32_t(i);
}

int GameFlowData::GetLevelId(const std::string& levelName) const {
    for (auto& level : levelList)
        if (level && level->levelName == levelName) return level->levelID;
    wd::Log::debug("Get Level Id Fail: " + levelName);
    return -1;
}

std::shared_ptr<ItemTemplate> GameFlowData::GetPrefab(const std::string& itemName, const ItemPool& pool) {
    for (auto& item : pool)
        if (item && item->itemName == itemName) return item;
    wd::Log::debug("Get Item Fail: " + itemName);
    return nullptr;
}

// Duplicates are recognised by pointer, not by content. Adding the same item again changes nothing
// and raises no event.
void GameFlowData::AddFreeTrial(const std::shared_ptr<UnlockableByPlayShopItem>& item) {
    if (std::find(freeTrialItem.begin(), freeTrialItem.end(), item) != freeTrialItem.end()) return;
    freeTrialItem.push_back(item);
    isFreeTrialItem = true;
    OnAddFreeTrialItem(freeTrialItem);
}

// The service is looked up on each call, so it may be hooked in or removed at any time.
void GameFlowData::UpdateAchievement(ACHIEVEMENT_ID id, int64_t amount) {
    if (auto* service = Hook<IAchievementService>::get()) service->UpdateAchievement(id, amount);
}

void GameFlowData::TakeAchievement(ACHIEVEMENT_ID id) {
    if (auto* service = Hook<IAchievementService>::get()) service->TakeAchievement(id);
}

int GameFlowData::CountComplete() const {
    auto* service = Hook<IAchievementService>::get();
    return service ? service->CountComplete() : 0;
}

wd::Vec3 GameFlowData::posScrollView() {
    return {wd::Prefs::getFloat("posScrollViewx"), wd::Prefs::getFloat("posScrollViewy"), wd::Prefs::getFloat("posScrollViewz")};
}

void GameFlowData::setPosScrollView(const wd::Vec3& v) {
    wd::Prefs::setFloat("posScrollViewx", v.x);
    wd::Prefs::setFloat("posScrollViewy", v.y);
    wd::Prefs::setFloat("posScrollViewz", v.z);
}

wd::Vec2 GameFlowData::posOffset() { return {wd::Prefs::getFloat("posOffsetx"), wd::Prefs::getFloat("posOffsety")}; }

void GameFlowData::setPosOffset(const wd::Vec2& v) {
    wd::Prefs::setFloat("posOffsetx", v.x);
    wd::Prefs::setFloat("posOffsety", v.y);
}

// A value that is not a string also gives "", so callers need no check of their own.
std::string GameFlowData::Text(const std::string& key) {
    GameFlowData* hub = gInstance();
    if (!hub || !hub->selectedLangpack.is_object()) return "";
    auto it = hub->selectedLangpack.find(key);
    return it != hub->selectedLangpack.end() && it->is_string() ? it->get<std::string>() : std::string();
}
