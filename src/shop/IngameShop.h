#pragma once
#include "core/IIngameShop.h"
#include "platform/core/Component.h"

#include <cstdint>

class IngameShopUIKitProp;
class IngameShopUIVehicleDoll;

// The in-game pickers of a run (dolls and vehicles; kits and props): the IIngameShop provider of
// the gameplay scene, opening the right one.
class IngameShop : public wd::Component, public IIngameShop {
public:
    // Both pickers, hidden, under a UI root of their own above the HUD.
    static IngameShop* create();

    IngameShopUIVehicleDoll* vehicleDoll = nullptr;
    IngameShopUIKitProp* kitProp = nullptr;

    void Open(SHOP_TYPE type, PropPlacer* placer = nullptr) override;
    bool isOpen() const;
    bool IsOpen() const override;
    void closeAll();

    void start() override;
    void onDestroy() override;
    void update() override;

private:
    uint64_t closedAtFrame_ = UINT64_MAX;
};
