/*
 * Reduces a picture to a small palette and maps its pixels to palette indices. `of` scans the
 * pixels once, gathering distinct colours and a histogram of 32768 buckets together. If the
 * colours fit, they are kept exactly; otherwise median cut groups the buckets into boxes whose
 * mean colours form the palette. `indices` then follows whichever lookup `of` prepared, and should
 * be given the same frame, since the bucket table is filled only for colours that occurred.
 */
#include "replay/GifPalette.h"

#include <algorithm>
#include <limits>

namespace {

// Red, green and blue in the low 24 bits; the fourth byte of the pixel is ignored, so colours
// differing only there count as one.
uint32_t packed(const uint8_t* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }
// Keeps the top five bits of each channel. The colour (255, 128, 0) gives 31, 16 and 0, which is
// bucket 31 * 1024 + 16 * 32 = 32256.
int bucketOf(const uint8_t* p) { return (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3); }

// The pixels of one 15-bit bucket: how many, and the sums of their exact channels.
struct Bucket {
    uint64_t count = 0;
    uint64_t r = 0, g = 0, b = 0;
};

// Undoes `bucketOf` for one channel: axis 0 is red, 1 green and 2 blue, each from 0 to 31.
int channel(int bucket, int axis) { return (bucket >> (10 - 5 * axis)) & 31; }

// A box of buckets along the three 5-bit channels; median cut splits the fullest wide box.
struct Box {
    std::vector<int> buckets;
    uint64_t count = 0;
    int widestAxis = 0;
    int width = 0;

    void measure() {
        int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
        for (int b : buckets)
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], channel(b, a));
                hi[a] = std::max(hi[a], channel(b, a));
            }
        // Starting at -1 lets a box with a single bucket end with width 0, which marks it as
        // impossible to split. On equal widths the earlier axis stays.
        width = -1;
        for (int a = 0; a < 3; ++a)
            if (hi[a] - lo[a] > width) {
                width = hi[a] - lo[a];
                widestAxis = a;
            }
    }
};

} // namespace

GifPalette GifPalette::of(const wd::Picture& frame) {
    GifPalette palette;
    const size_t pixels = size_t(frame.width()) * size_t(frame.height());
    const uint8_t* data = frame.pixels().data();

    std::vector<uint32_t> distinct;
    distinct.reserve(kMaxColors + 1);
    std::vector<Bucket> histogram(32768);
    // No packed colour reaches this value, so the first pixel is never mistaken for a repeat.
    uint32_t last = std::numeric_limits<uint32_t>::max();
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = data + i * 4;
        Bucket& bucket = histogram[size_t(bucketOf(p))];
        ++bucket.count;
        bucket.r += p[0];
        bucket.g += p[1];
        bucket.b += p[2];
        uint32_t c = packed(p);
        // Runs of one colour skip the search. Once the list holds one colour more than allowed it
        // stops growing, which is enough to rule out the exact palette, while the histogram above
        // still counts the pixel.
        if (c == last || distinct.size() > size_t(kMaxColors)) continue;
        last = c;
        if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
    }

    if (distinct.size() <= size_t(kMaxColors)) {
        // `indices` finds colours by binary search, so the pairs must be in ascending order.
        std::sort(distinct.begin(), distinct.end());
        palette.exact_ = true;
        for (uint32_t c : distinct) {
            palette.exactIndex_.emplace_back(c, uint8_t(palette.colors_.size()));
            palette.colors_.push_back(Rgb{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        }
        // A picture without pixels still gets one colour, so the palette is never empty.
        if (palette.colors_.empty()) palette.colors_.push_back(Rgb{});
        return palette;
    }

    std::vector<Box> boxes(1);
    for (int b = 0; b < 32768; ++b)
        if (histogram[size_t(b)].count) {
            boxes[0].buckets.push_back(b);
            boxes[0].count += histogram[size_t(b)].count;
        }
    boxes[0].measure();
    while (boxes.size() < size_t(kMaxColors)) {
        // The box that holds the most pixels over its widest channel goes next.
        auto score = [](const Box& box) { return box.width > 0 ? double(box.count) * double(box.width) : -1.0; };
        auto widest =
            std::max_element(boxes.begin(), boxes.end(), [&](const Box& a, const Box& b) { return score(a) < score(b); });
        // The best score belongs to a box of one bucket only when no box can be split. The palette
        // then stays smaller than the limit.
        if (widest->width <= 0) break;
        int axis = widest->widestAxis;
        std::sort(widest->buckets.begin(), widest->buckets.end(),
                  [&](int a, int b) { return channel(a, axis) < channel(b, axis); });
        // Cut at the weighted median, keeping at least one bucket on each side.
        uint64_t half = widest->count / 2, seen = 0;
        size_t cut = 1;
        for (; cut < widest->buckets.size() - 1; ++cut) {
            seen += histogram[size_t(widest->buckets[cut - 1])].count;
            if (seen >= half) break;
        }
        Box upper;
        upper.buckets.assign(widest->buckets.begin() + std::ptrdiff_t(cut), widest->buckets.end());
        widest->buckets.resize(cut);
        widest->count = 0;
        for (int b : widest->buckets) widest->count += histogram[size_t(b)].count;
        for (int b : upper.buckets) upper.count += histogram[size_t(b)].count;
        widest->measure();
        upper.measure();
        // Comes last, because growing the vector may invalidate `widest`.
        boxes.push_back(std::move(upper));
    }

    palette.bucketIndex_.assign(32768, 0);
    for (const Box& box : boxes) {
        Bucket sum;
        for (int b : box.buckets) {
            const Bucket& h = histogram[size_t(b)];
            sum.count += h.count;
            sum.r += h.r;
            sum.g += h.g;
            sum.b += h.b;
        }
        // The means use the exact channel sums, not the 5-bit values. Only buckets with pixels
        // were put into boxes, so the count is not zero.
        palette.colors_.push_back(Rgb{uint8_t(sum.r / sum.count), uint8_t(sum.g / sum.count), uint8_t(sum.b / sum.count)});
    }
    // Each bucket takes the palette colour nearest to its own mean (not merely its box's).
    for (int b = 0; b < 32768; ++b) {
        const Bucket& h = histogram[size_t(b)];
        if (!h.count) continue;
        palette.bucketIndex_[size_t(b)] =
            palette.nearest(Rgb{uint8_t(h.r / h.count), uint8_t(h.g / h.count), uint8_t(h.b / h.count)});
    }
    return palette;
}

// Linear search in which the lowest index wins a tie. A difference of 2 costs 16 in green, 12 in
// red and 8 in blue; the largest possible distance, 9 * 255 * 255, fits an int.
uint8_t GifPalette::nearest(Rgb c) const {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (size_t i = 0; i < colors_.size(); ++i) {
        int dr = int(colors_[i].r) - c.r, dg = int(colors_[i].g) - c.g, db = int(colors_[i].b) - c.b;
        // Weighted like the eye: green counts most, blue least.
        int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    return uint8_t(best);
}

std::vector<uint8_t> GifPalette::indices(const wd::Picture& frame) const {
    const size_t pixels = size_t(frame.width()) * size_t(frame.height());
    const uint8_t* data = frame.pixels().data();
    std::vector<uint8_t> out(pixels);
    if (!exact_) {
        for (size_t i = 0; i < pixels; ++i) out[i] = bucketIndex_[size_t(bucketOf(data + i * 4))];
        return out;
    }
    uint32_t last = std::numeric_limits<uint32_t>::max();
    uint8_t lastIndex = 0;
    for (size_t i = 0; i < pixels; ++i) {
        uint32_t c = packed(data + i * 4);
        if (c != last) {
            // Pairs compare by colour first, and 0 is the smallest index, so the search lands on
            // the entry for `c` if there is one. A colour the palette does not hold takes the
            // nearest one instead.
            auto it = std::lower_bound(exactIndex_.begin(), exactIndex_.end(), std::make_pair(c, uint8_t(0)));
            lastIndex = it != exactIndex_.end() && it->first == c ? it->second
                                                                  : nearest(Rgb{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
            last = c;
        }
        out[i] = lastIndex;
    }
    return out;
}
