#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "ui/GameUI.h"
#include "ui/Screen.h"

#include <vector>

namespace wd {
class Button;
class ScrollBar;
class ScrollView;
class Transform;
} // namespace wd

class LevelCard;

// Slides its object sideways as the list scrolls: x = its x when created + (the scroll content's
// local y − that y when created) × sen, so the slanted list keeps its slant in view.
class gridcheo : public wd::Component {
public:
    float sen = -0.17f; // about the slant per card over the step between cards: the card on top stays put
    wd::Ref<wd::GameObject> scrollContent;

    void start() override;
    void update() override;

private:
    float x0_ = 0, y0_ = 0;
    bool started_ = false;
};

// The built-in level list: one card per catalogue level with a price that is not negative, in
// catalogue order, laid out on a slant. The wheel, a drag (gliding on when flicked) and the scroll
// bar beside it scroll it; the keys bring the card they move to into view.
class UISelectLevel : public GameUI {
public:
    static constexpr float kCardStep = 165; // vertical distance between cards
    static constexpr float kSlant = 28;     // sideways shift per card

    wd::Ref<wd::ScrollView> scrollView;
    wd::Ref<wd::ScrollBar> scrollBar;
    std::vector<wd::Ref<LevelCard>> cards;

    // The screen under `parent` (hidden), its cards built.
    static UISelectLevel* build(wd::Transform* parent);
    // Fills the list under `content` (once).
    void BuildCards(wd::GameObject* content);
    void SShow() override;
    void update() override;

private:
    // Scrolls the card the keys point at into view, once each time the focus moves: between moves
    // the wheel and the pointer scroll freely.
    void keepFocusInView();
    wd::Ref<wd::Button> lastFocused_;
};

// The level list on the menu's stack.
class LevelListScreen : public Screen {
public:
    static constexpr const char* kPanel = "UISelectLevel";
    LevelListScreen() : Screen(kPanel) {}
};
