#pragma once
#include "core/IIngameShop.h"
#include "core/PropPlacer.h"
#include "platform/core/Component.h"

#include <vector>

class GameController;
class PropPlacer;
namespace wd {
class Button;
class GameObject;
class Label;
} // namespace wd

// Filling a level's prop placers before a launch. While the HUD's placing view is open (the camera
// frames the placers), a tap on a placer lists the props the level offers; a pick puts it there and
// Empty clears it. It answers the in-game item list for props (IIngameShop); the other lists are
// not here.
class IngamePropList : public wd::Component, public IIngameShop {
public:
    // The buttons and list under the UI root `uiRoot`, for `gc`'s run.
    static IngamePropList* create(GameController* gc, wd::Transform* uiRoot);

    void Open(SHOP_TYPE type, PropPlacer* placer = nullptr) override;
    // Puts the prop with this id into the chosen placer (-1: empties it) and closes the list.
    void Pick(int propId);
    PropPlacer* chosen() const { return chosen_.get(); }
    // The buttons of the open list, one per offered prop, then Empty.
    const std::vector<wd::Button*>& choices() const { return choices_; }

    void start() override;
    void onDestroy() override;
    void update() override;

private:
    void closeList();
    wd::Routine openByItself(bool pick);
    GameController* gc_ = nullptr;
    wd::GameObject* list_ = nullptr;
    wd::Label* hint_ = nullptr;
    std::vector<wd::Button*> choices_;
    wd::Ref<PropPlacer> chosen_;
};
