#pragma once
#include "platform/core/Object.h"
#include "ui/GameUI.h"
#include "ui/Screen.h"

#include <array>
#include <string>

namespace wd {
class Button;
class Label;
class Transform;
class UISprite;
} // namespace wd

// The colours page: the sky's gradient, the ground's colour, the decoration and the music, each
// stepped through its catalogue samples with previous and next (no wrap-around), with a picture of
// the world as chosen. A free or owned sample is chosen as soon as it shows, so the scene behind
// takes it at once; a sample that costs coins shows its price and is chosen once bought.
class UICustomColor : public GameUI {
public:
    enum Part { Background, Ground, Element, Music, kParts };

    struct PartRow {
        int shown = 0; // the sample on show: the chosen one, or a locked one being looked at
        wd::Ref<wd::Button> prev, next, unlock;
        wd::Ref<wd::Label> value, unlockLabel;
        wd::Ref<wd::UISprite> swatch;
    };
    std::array<PartRow, kParts> rows;
    // The picture of the world: sky, three decorations, ground.
    wd::Ref<wd::UISprite> previewSky, previewGround;
    std::array<wd::Ref<wd::UISprite>, 3> previewElements;
    wd::Ref<wd::Label> musicLabel; // the music id + 1, in the music swatch

    // The screen under `parent` (hidden).
    static UICustomColor* build(wd::Transform* parent);
    // How many samples the part has, and whether sample `id` is the player's to choose.
    static int SampleCount(Part part);
    static bool Owned(Part part, int id);
    static int Price(Part part, int id);
    // The shop item a bought sample is owned as ("BACKGROUND3", "GROUND2", "ELEMENT4", "MUSIC3").
    static std::string ItemName(Part part, int id);

    void SShow() override;
    void ClickNext(Part part) { Step(part, +1); }
    void ClickPrev(Part part) { Step(part, -1); }
    // Buys the sample on show through the wallet and chooses it; too few coins: a message, nothing changes.
    void ClickUnlock(Part part);
    void Refresh();

    void ClickNextBackground() { ClickNext(Background); }
    void ClickPrevBackground() { ClickPrev(Background); }
    void ClickNextGround() { ClickNext(Ground); }
    void ClickPrevGround() { ClickPrev(Ground); }
    void ClickNextElement() { ClickNext(Element); }
    void ClickPrevElement() { ClickPrev(Element); }
    void ClickNextMusic() { ClickNext(Music); }
    void ClickPrevMusic() { ClickPrev(Music); }

private:
    void Step(Part part, int by);
    void RefreshPart(Part part);
};

// The colours page on the menu's stack.
class CustomColorScreen : public Screen {
public:
    static constexpr const char* kPanel = "UICustomColor";
    CustomColorScreen() : Screen(kPanel) {}
};
