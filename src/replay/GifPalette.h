#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/render/Picture.h"

// The 256 colours one frame of an exported animation is drawn with, and each pixel's index into
// them. The game's art is flat: a frame with at most 256 colours keeps them exactly; a busier one
// (gradients, smoke, blood) is cut down by median cut over a 15-bit histogram, each colour the
// mean of the pixels it stands for. No dithering: it would speckle the flat fills.
class GifPalette {
public:
    static constexpr int kMaxColors = 256;

    struct Rgb {
        uint8_t r = 0, g = 0, b = 0;
        bool operator==(const Rgb&) const = default;
    };

    // The palette of `frame` (alpha is ignored: exported frames are opaque).
    static GifPalette of(const wd::Picture& frame);

    const std::vector<Rgb>& colors() const { return colors_; }
    // One palette index per pixel of `frame`, rows from the top.
    std::vector<uint8_t> indices(const wd::Picture& frame) const;

private:
    uint8_t nearest(Rgb c) const;

    std::vector<Rgb> colors_;
    // Exact colours (when the frame has few enough) or the index of each 15-bit bucket.
    bool exact_ = false;
    std::vector<std::pair<uint32_t, uint8_t>> exactIndex_; // sorted by packed colour
    std::vector<uint8_t> bucketIndex_;                     // 32768 entries when not exact
};
