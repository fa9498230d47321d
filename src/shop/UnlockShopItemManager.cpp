/*
 * Keeps play-to-unlock progress in the preferences and ownership in the profile, and joins the two
 * when asked for a percentage. Runs add fractions to the stored value, readers get it truncated,
 * and Grant turns a full 100 into ownership. The static functions hold no state of their own; the
 * live object exists to serve the same functions through the hook.
 */
#include "shop/UnlockShopItemManager.h"

#include "common/Hook.h"
#include "core/GameFlowData.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/GameObject.h"
#include "platform/store/PreferenceStore.h"
#include "progression/PlayerPersistentData.h"
#include "shop/UnlockShopItemUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Returns 0 for everything that has no usable play time: no catalogue, an id outside the pool or
// an empty slot. Callers take 0 as "not unlockable by play" and must test it before dividing.
int32_t playTimeOf(const UnlockableByPlayShopItem& item) {
    const GameFlowData* hub = GameFlowData::gInstance();
    if (!hub) return 0;
    const ItemPool& pool = item.type == UnlockableByPlayShopItemType::DOLL ? hub->dollPoolPrefab : hub->vehiclePoolPrefab;
    if (item.id < 0 || size_t(item.id) >= pool.size() || !pool[size_t(item.id)]) return 0;
    return pool[size_t(item.id)]->playTime;
}

} // namespace

UnlockShopItemManager* UnlockShopItemManager::ensure() {
    if (UnlockShopItemManager* live = Instance()) return live;
    return wd::GameObject::create("UnlockShopItemManager")->addComponent<UnlockShopItemManager>();
}

void UnlockShopItemManager::onAwake() { Hook<IUnlockShopItemManager>::set(this); }

void UnlockShopItemManager::onDestroy() {
    // Withdrawn before the singleton is torn down, so the hook does not keep pointing at a dead
    // object.
    Hook<IUnlockShopItemManager>::clear(this);
    GameSingleton<UnlockShopItemManager>::onDestroy();
}

bool UnlockShopItemManager::IsOwned(const UnlockableByPlayShopItem& item) {
    const PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    return profile && profile->hasShopItem(item.toString(), item.id);
}

float UnlockShopItemManager::GetStoredPercent(const std::string& identifier) {
    return wd::Prefs::getFloat("UnlockPercent" + identifier, 0);
}

float UnlockShopItemManager::GetUnlockPercentOf(const std::string& identifier) {
    const PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    if (profile) {
        // Only the text is known here, without the numeric id hasShopItem needs, so the owned list
        // is searched instead.
        auto owned = profile->listShopItemOwned();
        if (std::find(owned.begin(), owned.end(), identifier) != owned.end()) return 100;
    }
    // Truncating rather than rounding keeps CanUnlock false until a full 100 is stored.
    return std::clamp(std::trunc(GetStoredPercent(identifier)), 0.0f, 100.0f);
}

float UnlockShopItemManager::GetUnlockPercentOf(const UnlockableByPlayShopItem& item) {
    if (IsOwned(item)) return 100;
    return GetUnlockPercentOf(item.toString());
}

void UnlockShopItemManager::AddUnlockPercent(const UnlockableByPlayShopItem& item, float percent) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(percent));
    wd::Log::debug("Add item unlock: " + item.toString() + ": " + text + "%");
    // The exact progress is kept: a run's fraction of a percent is not thrown away.
    const std::string key = "UnlockPercent" + item.toString();
    // Adds to the unclamped value. With a play time of 300 a run is worth about 0.33, which would
    // be lost if the truncated reading were written back.
    wd::Prefs::setFloat(key, GetStoredPercent(item.toString()) + percent);
}

void UnlockShopItemManager::AddUnlockPercent(const UnlockableByPlayShopItem& item, float minMultiply, float maxMultiply) {
    const float share = GetUnlockPercentPerSimulate(item);
    if (share <= 0) return;
    // With a play time of 20 the share is 5, so factors 1 to 2 add between 5 and 10 percent.
    AddUnlockPercent(item, wd::Random::range(minMultiply, maxMultiply) * share);
}

float UnlockShopItemManager::GetUnlockPercentPerSimulate(const UnlockableByPlayShopItem& item) {
    const int32_t playTime = playTimeOf(item);
    return playTime > 0 ? 100.0f / float(playTime) : 0.0f;
}

float UnlockShopItemManager::GetTrialPercent(const UnlockableByPlayShopItem& item) {
    const int32_t playTime = playTimeOf(item);
    if (playTime <= 0) return 0;
    // Worth three runs' shares: a play time of 7 gives 42.86, cut to 42, and a play time of 2
    // gives 150, capped at 100.
    return std::trunc(std::min(100.0f, 300.0f / float(playTime)));
}

float UnlockShopItemManager::GetLastUnlockPercent(const UnlockableByPlayShopItem& item) {
    return std::clamp(wd::Prefs::getFloat("LastUnlockPercent" + item.toString(), 0), 0.0f, 100.0f);
}

void UnlockShopItemManager::SetLastUnlockPercent(const UnlockableByPlayShopItem& item) {
    // Overwrites the previous reading, so an animation must fetch GetLastUnlockPercent before this
    // call or it starts where it ends.
    wd::Prefs::setFloat("LastUnlockPercent" + item.toString(), GetUnlockPercentOf(item));
}

bool UnlockShopItemManager::Grant(const UnlockableByPlayShopItem& item) {
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    // Owned items also read as 100 percent, so CanUnlock alone would let them be granted again.
    if (!profile || IsOwned(item) || !CanUnlock(item)) return false;
    profile->unlockItem(item.toString());
    return true;
}

void UnlockShopItemManager::GrantAndShow(const UnlockableByPlayShopItem& item) {
    if (!Grant(item)) return;
    // The grant stands even if no panel has been created; this call does not create one.
    if (UnlockShopItemUI* panel = UnlockShopItemUI::instance()) {
        panel->SetItem(item);
        panel->Show();
    }
}
