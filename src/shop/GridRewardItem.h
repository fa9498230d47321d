#pragma once
#include "core/UnlockableByPlayShopItem.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

class RewardVehicleUI;
namespace wd {
class Transform;
}

// The row of play-to-unlock tiles of one level in the level list, in the level's order.
class GridRewardItem : public wd::Component {
public:
    static constexpr float kSpacing = 84;

    std::vector<wd::Ref<RewardVehicleUI>> tiles;

    static GridRewardItem* create(wd::Transform* parent, const std::vector<UnlockableByPlayShopItem>& items);
    // Every tile re-reads its progress (animating what moved since it was last shown).
    void Refresh();
};
