#pragma once
#include "platform/core/Component.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace wd {
class Label;
class Transform;
class UISprite;
} // namespace wd

// A piecewise linear curve through key pairs (input → output), sorted by input on first use.
struct CustomRemap {
    CustomRemap() = default;
    explicit CustomRemap(std::vector<std::pair<float, float>> k) : keys(std::move(k)) {}
    std::vector<std::pair<float, float>> keys;
    // x clamped to [0, 1]; at or below the first key, the first key's output.
    float evaluate(float x);

private:
    bool sorted_ = false;
};

// The level bonus the results apply, as a bar: six labels name a band of 50 % in steps of 10 %
// ("+50%" ... "+100%"), the fill shows how far into the band the level's accumulated score has
// come and the label of the step reached pulses. At 300 % the bar shows the last band, full.
class BonusProgressUI : public wd::Component {
public:
    // The bar under `parent`, `width` wide, for built-in levels.
    static BonusProgressUI* create(wd::Transform* parent, float width);

    struct Reading {
        float bonus = 0;    // the continuous bonus in %
        int bandStart = 0;  // the first label's percentage
        int highlight = 0;  // the label that pulses
        float fraction = 0; // how far into the band
        bool full = false;  // 300 % reached
    };
    // b = clamp(0.0001 + total / mean × 10, 0.0001, 300), read as a band, a step and a fraction.
    static Reading read(float totalLevelScore, float meanScore);

    wd::UISprite* fill = nullptr;
    std::array<wd::Label*, 6> labels{};
    CustomRemap remap{{{0.0f, 0.0f}, {1.0f, 1.0f}}};
    int32_t levelID = -1;
    float meanScore = 100000;

    // Shows the level's bonus now (smoothly: the fill moves 5 % of the way each frame).
    void refresh(bool smooth);
    int highlighted() const { return lastIndex_; }

    void onEnable() override { refresh(false); }
    void update() override;

private:
    int lastBand_ = -1;
    int lastIndex_ = -1;
    bool shownFull_ = false;
};
