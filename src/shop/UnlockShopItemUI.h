#pragma once
#include "common/Singleton.h"
#include "core/UnlockableByPlayShopItem.h"

namespace wd {
class Label;
class UISprite;
} // namespace wd

// The unlock panel: "Unlock " and the item's name with its picture, shown when a doll or vehicle
// becomes the player's by play or by a trial. Try it restarts the run with the item. One panel
// for the whole process, above every scene.
class UnlockShopItemUI : public GameSingleton<UnlockShopItemUI> {
public:
    static UnlockShopItemUI* instance() { return Instance(); }
    static UnlockShopItemUI* ensure();

    UnlockableByPlayShopItem item;
    wd::Ref<wd::GameObject> panel;
    wd::Label* label = nullptr;
    wd::UISprite* picture = nullptr;

    void SetItem(const UnlockableByPlayShopItem& shown);
    void Show();
    void Hide();
    void ClickClose() { Hide(); }
    void ClickTrial();
    bool isShown() const;
};
