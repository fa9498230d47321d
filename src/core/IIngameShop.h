#pragma once
#include "core/GameTypes.h"

class PropPlacer;

// The in-game item lists (dolls and vehicles; kits and props).
class IIngameShop {
public:
    virtual ~IIngameShop() = default;
    // Opens the list of `type`; props are chosen for `placer`.
    virtual void Open(SHOP_TYPE type, PropPlacer* placer = nullptr) = 0;
    // True while a list is up, and in the frame one closed: its keys are not the HUD's.
    virtual bool IsOpen() const { return false; }
};
