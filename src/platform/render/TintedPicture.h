#pragma once
#include "platform/render/Color.h"

#include <cstdint>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace wd {

// A picture drawn tinted with the tint baked into a copy of it. Renderers without a GPU copy a
// tinted picture through a slow general blend, about ten times a plain copy, and nearly every
// label is tinted; so a tint that held for a frame is multiplied into a copy of the pixels once
// and the copy drawn plain. A tint that changes every frame (a fade) stays a tint at draw time.
class TintedPicture {
public:
    TintedPicture() = default;
    ~TintedPicture();
    TintedPicture(const TintedPicture&) = delete;
    TintedPicture& operator=(const TintedPicture&) = delete;

    // The texture to draw `surface` (the picture of `owner`, version `version`) tinted by `tint`
    // with, and in `tint` what is left to tint it by when drawn (white once baked).
    SDL_Texture* texture(SDL_Renderer* renderer, const void* owner, uint64_t version, SDL_Surface* surface, Color& tint);

private:
    bool bake(SDL_Surface* surface, const uint8_t rgba[4]);

    struct Look {
        uint64_t version = 0;
        const void* owner = nullptr;
        uint8_t rgba[4] = {0, 0, 0, 0};
        bool operator==(const Look&) const = default;
    };
    Look asked_, baked_;
    bool hasBaked_ = false;
    SDL_Surface* tinted_ = nullptr;
    uint64_t tintedVersion_ = 0;
};

} // namespace wd
