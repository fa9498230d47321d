#pragma once
#include "core/CustomizeSamples.h"
#include "platform/base/Event.h"

// The player's look choices, stored as positions into the catalogue's sample arrays.
class CustomizeManager {
public:
    static BackgroundColor backgroundColor();
    static void setBackgroundColor(const BackgroundColor& sample);
    static GroundColor groundColor();
    static void setGroundColor(const GroundColor& sample);
    static Element element();
    static void setElement(const Element& sample);
    static BackgroundMusic backgroundMusic();
    static void setBackgroundMusic(const BackgroundMusic& sample);

    static inline wd::Event<> onChangeBackgroundColor;
    static inline wd::Event<> onChangeGroundColor;
    static inline wd::Event<> onChangeElement; // the menu's decorations follow it; a run takes the choice at its start
    static inline wd::Event<int> onBgMusicChange;
};
