/*
 * Hands out either the source picture's texture with the tint left to apply, or the texture of a
 * private copy with the tint multiplied in. Each look (version, owner, colour) is compared with
 * the previous call's, and a repeated one gets baked. If the bake or its texture fails, the source
 * texture is returned and the tint left alone.
 */
#include "platform/render/TintedPicture.h"

#include "platform/render/DrawList.h"
#include "platform/render/TextureCache.h"

#include <SDL.h>

namespace wd {

namespace {
uint64_t gTintedVersions = 0; // unique over every tinted copy, so a reused address finds no stale texture
}

// The cache files the copy's textures under this object's address, so they must go before another
// object can lie there.
TintedPicture::~TintedPicture() {
    TextureCache::forgetOwner(this);
    if (tinted_) SDL_FreeSurface(tinted_);
}

SDL_Texture* TintedPicture::texture(SDL_Renderer* renderer, const void* owner, uint64_t version, SDL_Surface* surface,
                                    Color& tint) {
    if (!renderer || !surface) return nullptr;
    const SDL_Color c = DrawList::toSDL(tint);
    Look look{version, owner, {c.r, c.g, c.b, c.a}};
    const bool white = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    // The first call with a new look only records it; the second in a row goes on to bake.
    if (white || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || !(look == asked_)) {
        asked_ = look;
        return TextureCache::get(renderer, owner, version, surface);
    }
    if (!hasBaked_ || !(look == baked_)) {
        if (!bake(surface, look.rgba)) return TextureCache::get(renderer, owner, version, surface);
        baked_ = look;
    }
    SDL_Texture* texture = TextureCache::get(renderer, this, tintedVersion_, tinted_);
    if (!texture) return TextureCache::get(renderer, owner, version, surface);
    tint = Color::white();
    return texture;
}

bool TintedPicture::bake(SDL_Surface* surface, const uint8_t rgba[4]) {
    if (!tinted_ || tinted_->w != surface->w || tinted_->h != surface->h) {
        if (tinted_) SDL_FreeSurface(tinted_);
        tinted_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
        // The old copy is freed, so its look must no longer count as baked.
        hasBaked_ = false;
        if (!tinted_) return false;
    }
    SDL_LockSurface(surface);
    SDL_LockSurface(tinted_);
    // The same sums as the renderer's own colour and alpha modulation, so the copy looks the same.
    const uint32_t r = rgba[0], g = rgba[1], b = rgba[2], a = rgba[3];
    for (int y = 0; y < surface->h; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(tinted_->pixels) + y * tinted_->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const uint32_t p = from[x];
            // Each channel is scaled and rounded down: 200 under a tint of 128 gives 200 * 128 /
            // 255 = 100.
            to[x] = (((p >> 24) * a / 255) << 24) | ((((p >> 16) & 0xFF) * r / 255) << 16) |
                    ((((p >> 8) & 0xFF) * g / 255) << 8) | ((p & 0xFF) * b / 255);
        }
    }
    SDL_UnlockSurface(tinted_);
    SDL_UnlockSurface(surface);
    // The new number makes the cache rebuild the texture from the changed pixels.
    tintedVersion_ = ++gTintedVersions;
    hasBaked_ = true;
    return true;
}

} // namespace wd
