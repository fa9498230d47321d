// Big shapes on the software renderer are painted as rows and bands instead of whole triangles;
// the picture must be the one SDL's own triangles give: no gaps, no seams, the same colours.
#include "platform/render/DrawList.h"
#include "platform/render/ShapeMesh.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace wd;

namespace {

constexpr int kWidth = 320, kHeight = 180;

// A software renderer drawing into its own surface, cleared to a colour no shape uses, so that
// a pixel left out shows.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    Target() {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 255, 0, 255, 255);
        SDL_RenderClear(renderer);
    }
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    uint32_t at(int x, int y) const { return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x]; }
};

// The largest difference of any channel, and how many pixels differ by more than `slack`.
struct Difference {
    int largest = 0;
    int pixels = 0;
};
Difference compare(const Target& a, const Target& b, int slack) {
    Difference d;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = a.at(x, y), q = b.at(x, y);
            int most = 0;
            for (int shift = 0; shift < 32; shift += 8)
                most = std::max(most, std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)));
            d.largest = std::max(d.largest, most);
            if (most > slack) ++d.pixels;
        }
    return d;
}

struct Case {
    std::string name;
    ShapeStyle style;
    Vec2 size;   // in units of 10 pixels
    Vec2 centre; // in pixels
    float turnDegrees;
    Color tint;
    std::optional<SDL_Rect> clip;
};

} // namespace

TEST(SoftwareTriangles, BigShapesLookAsSDLsOwnTrianglesDrawThem) {
    ShapeStyle ground = ShapeStyle::rect().withOutline(0.14f, Color::bytes(60, 40, 25));
    ground.withGradient(GradientDirection::Vertical, Color::bytes(82, 55, 35), Color::bytes(139, 94, 60));
    ShapeStyle panel = ShapeStyle::roundedRect(1.2f).withOutline(0.3f, Color::bytes(240, 240, 250));
    panel.withGradient(GradientDirection::Vertical, Color::bytes(20, 24, 40), Color::bytes(60, 70, 110));
    const ShapeStyle ramp = ShapeStyle::polygon({{-30, -20}, {30, -20}, {30, 4}, {-30, -9}});
    const Case cases[] = {
        {"one colour, larger than the target", ShapeStyle::rect(), {80, 40}, {170, 95}, 0, Color::bytes(105, 120, 150), {}},
        {"outlined vertical gradient reaching past the target", ground, {50, 30}, {120, 200}, 0, Color::white(), {}},
        {"a slope whose soft edge slants across the target", ramp, {1, 1}, {150, 120}, 0, Color::bytes(118, 160, 80), {}},
        {"a turned gradient (not row by row)", ground, {40, 25}, {160, 90}, 30, Color::white(), {}},
        {"see-through: blended, its edges banded", ramp, {1, 1}, {150, 120}, 0, Color(0.4f, 0.7f, 0.3f, 0.5f), {}},
        {"cut to a camera's viewport", ground, {40, 25}, {160, 120}, 0, Color::white(), SDL_Rect{30, 20, 200, 120}},
        // Its arcs' soft inner edge overlaps the fill where corners land on whole pixels: the fill
        // must leave SDL's pixels on its ring to them.
        {"an outlined rounded panel off the pixel grid", panel, {24, 12}, {160.4f, 90.2f}, 0, Color::white(), {}},
        {"a small shape stays triangles", ShapeStyle::roundedRect(0.5f), {3, 2}, {100, 50}, 12, Color::white(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        buildShapeMesh(c.style, c.size, Vec2(0.5f), 0.1f, FillRange{}, mesh);
        const float turn = c.turnDegrees * 3.14159265f / 180.0f, scale = 10.0f;
        // Local units to pixels, y turned down as a camera's map turns it.
        const Affine2 toPixels{c.centre, Vec2(std::cos(turn), std::sin(turn)) * scale,
                               Vec2(std::sin(turn), -std::cos(turn)) * scale};
        ASSERT_FALSE(mesh.indices.empty());

        Target fast, plain;
        DrawList list;
        std::vector<DrawList::Batch> batches;
        list.begin(fast.renderer);
        list.setRecorder(&batches);
        list.setClip(c.clip);
        emitMesh(list, mesh, toPixels, c.tint);
        list.end();
        ASSERT_EQ(batches.size(), 1u);
        const DrawList::Batch& b = batches.front();
        if (b.clip) SDL_RenderSetClipRect(plain.renderer, &*b.clip);
        SDL_RenderGeometry(plain.renderer, nullptr, b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                           int(b.indices.size()));
        SDL_RenderFlush(fast.renderer);
        SDL_RenderFlush(plain.renderer);

        // The rows take each row's colour where SDL works it out pixel by pixel: a level or two apart.
        const Difference d = compare(fast, plain, 2);
        EXPECT_EQ(d.pixels, 0) << "largest difference " << d.largest;
        EXPECT_LE(d.largest, 3);
    }
}
