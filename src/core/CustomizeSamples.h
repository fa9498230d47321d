#pragma once
#include "platform/render/Color.h"

#include <cstdint>
#include <string>

using Rgba = wd::Color;

// Each sample is free, or unlocked once for `price` coins (then owned under its itemName).

struct BackgroundColor {
    int32_t id = 0;
    Rgba gradientTop;
    Rgba gradientBot;
    std::string gradientBackgroundSprite;
    int32_t price = 0;
};

struct GroundColor {
    int32_t id = 0;
    Rgba color;
    int32_t price = 0;
};

struct Element {
    int32_t id = 0;
    std::string sprite;
    bool isRotate = false;
    int32_t price = 0;
};

struct BackgroundMusic {
    int32_t id = 0;
    std::string clip;
    int32_t price = 0;
};
