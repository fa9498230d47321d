#pragma once
#include "platform/render/Color.h"

namespace wd {

// The look every screen of the game shares: colours, text sizes, corner radii and the button's
// feedback. Screens read Theme::current() (and UIBuilder builds widgets with it).
struct Theme {
    // Surfaces.
    Color panel = Color::bytes(28, 33, 46, 235);
    Color panelOutline = Color::bytes(255, 255, 255, 28);
    Color overlay = Color::bytes(8, 10, 16, 170); // behind modal boxes
    Color field = Color::bytes(16, 19, 28);
    Color fieldOutline = Color::bytes(92, 104, 130);
    Color fieldFocus = Color::bytes(245, 166, 35);
    Color track = Color::bytes(52, 58, 76);
    // Accents.
    Color primary = Color::bytes(245, 166, 35); // the main action: warm orange
    Color primaryText = Color::bytes(40, 24, 4);
    Color secondary = Color::bytes(70, 82, 110);
    Color secondaryText = Color::bytes(240, 242, 248);
    Color success = Color::bytes(50, 187, 143);
    Color danger = Color::bytes(226, 74, 74);
    // Text.
    Color text = Color::bytes(240, 242, 248);
    Color mutedText = Color::bytes(150, 160, 182);
    Color darkText = Color::bytes(50, 50, 50);    // "[323232]"
    Color bonusText = Color::bytes(227, 113, 21); // "[E37115]"
    int titleSize = 40;
    int headingSize = 28;
    int bodySize = 22;
    int smallSize = 17;
    // Shapes.
    float cornerRadius = 14;
    float buttonRadius = 12;
    float buttonHeight = 56;
    float outlineWidth = 2;
    // Panels and buttons lighter at the top. Off by default: SDL's software renderer interpolates
    // colours per pixel, which made a menu's panels and buttons cost about 18 ms a frame at
    // 1280 x 720 against almost nothing flat (bench/README.md, the main menu).
    bool surfaceGradients = false;
    // Button feedback (multiplied with the button's colours).
    Color hoverTint = Color(1.08f, 1.08f, 1.08f, 1);
    Color pressedTint = Color(0.78f, 0.78f, 0.78f, 1);
    Color disabledTint = Color(0.55f, 0.55f, 0.55f, 0.6f);
    float pressedScale = 0.95f;
    float focusedScale = 1.06f; // the button the keyboard points at
    // Its ring: a light band round the button inside a dark one, so it reads on dark panels and
    // on light cards alike.
    Color focusRing = Color::bytes(255, 226, 110);
    Color focusRingEdge = Color::bytes(20, 22, 30, 230);
    float focusRingWidth = 4;
    float feedbackSeconds = 0.08f;

    static Theme& current();
};

} // namespace wd
