#pragma once
#include "core/GameTypes.h"
#include "platform/core/Component.h"
#include "shop/ShopTile.h"

#include <vector>

class PropPlacer;
namespace wd {
class Label;
class Transform;
} // namespace wd

// The kit and prop picker: "None" and every kit (or prop); an owned one (or one on trial) is used
// at a tap, a locked one is bought when the balance covers it (event items cannot be bought).
class IngameShopUIKitProp : public wd::Component {
public:
    // The picker's panel under `root`, hidden.
    static IngameShopUIKitProp* build(wd::Transform* root);

    SHOP_TYPE kind = SHOP_TYPE::KIT;
    wd::Ref<PropPlacer> placer;
    wd::Label* banner = nullptr;
    wd::Transform* grid = nullptr;
    std::vector<ShopTile> tiles;

    void Open(SHOP_TYPE type, PropPlacer* forPlacer);
    void Close();
    void Tap(int32_t id);

    void onDestroy() override;

private:
    void refresh();
    uint64_t coinListener_ = 0;
};
