#pragma once
#include <cstdint>
#include <string>

enum class UnlockableByPlayShopItemType : int32_t { VEHICLE = 0, DOLL = 1 };

// A dolls-or-vehicles reference: what a level unlocks by play and what a free trial lends.
struct UnlockableByPlayShopItem {
    UnlockableByPlayShopItemType type = UnlockableByPlayShopItemType::VEHICLE;
    int32_t id = 0;

    // "VEHICLE3", "DOLL2": the item identifier of the player profile.
    std::string toString() const {
        return std::string(type == UnlockableByPlayShopItemType::DOLL ? "DOLL" : "VEHICLE") + std::to_string(id);
    }
    bool operator==(const UnlockableByPlayShopItem&) const = default;
};
