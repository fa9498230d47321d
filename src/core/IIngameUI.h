#pragma once

// The in-game HUD (launch bar, panels, results). It follows the run through the controller's
// state event; the controller calls it directly only for the revival offer.
class IIngameUI {
public:
    virtual ~IIngameUI() = default;
    virtual void ShowRevival() = 0;
    virtual void HideRevival() = 0;
};
