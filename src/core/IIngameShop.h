#pragma once
#include "core/GameTypes.h"

class PropPlacer;

// The in-game item lists (dolls and vehicles; kits and props).
class IIngameShop {
public:
    virtual ~IIngameShop() = default;
    // Opens the list of `type`; props are chosen for `placer`.
    virtual void Open(SHOP_TYPE type, PropPlacer* placer = nullptr) = 0;
};
