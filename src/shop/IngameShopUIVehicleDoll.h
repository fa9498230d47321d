#pragma once
#include "core/GameTypes.h"
#include "platform/core/Component.h"
#include "shop/ShopTile.h"

#include <vector>

namespace wd {
class Button;
class Label;
class Transform;
} // namespace wd

// The doll and vehicle picker with its detail pane: select a tile, then use it (owned), buy it,
// or watch an advertisement to try it for this run (which also moves it toward unlocking). It
// remembers the doll and the vehicle last selected while the scene lives.
class IngameShopUIVehicleDoll : public wd::Component {
public:
    // The picker's panel under `root`, hidden.
    static IngameShopUIVehicleDoll* build(wd::Transform* root);

    SHOP_TYPE kind = SHOP_TYPE::DOLL;
    int32_t selected = 0;
    int32_t lastDoll = 0, lastVehicle = -1;
    wd::Label* title = nullptr;
    wd::Transform* grid = nullptr;
    wd::Label* detailName = nullptr;
    wd::Label* detailBonus = nullptr;
    wd::Label* detailPrice = nullptr;
    wd::Label* detailProcess = nullptr;
    wd::Ref<wd::GameObject> useGroup, buyGroup;
    wd::Button* buyButton = nullptr;
    wd::Button* trialButton = nullptr;
    wd::Label* trialLabel = nullptr;
    std::vector<ShopTile> tiles;

    void Open(SHOP_TYPE type);
    void Close();
    void Select(int32_t id);
    void Use();
    void Buy();
    void WatchAdTrial();

    void onDestroy() override;

private:
    void refreshPane();
    uint64_t coinListener_ = 0;
};
