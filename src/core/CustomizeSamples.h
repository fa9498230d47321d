/*
 * Plain records for the four kinds of look sample, each with an integer id that CustomizeManager
 * stores as the player's choice.
 */
#pragma once
#include "platform/render/Color.h"

#include <cstdint>
#include <string>

using Rgba = wd::Color;

struct BackgroundColor {
    int32_t id = 0;
    Rgba gradientTop;
    Rgba gradientBot;
    std::string gradientBackgroundSprite;
};

struct GroundColor {
    int32_t id = 0;
    Rgba color;
};

struct Element {
    int32_t id = 0;
    std::string sprite;
    bool isRotate = false;
};

struct BackgroundMusic {
    int32_t id = 0;
    std::string clip;
};
