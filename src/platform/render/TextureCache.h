#pragma once
#include <cstddef>
#include <cstdint>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace wd {

// Textures are tied to the SDL renderer that made them, and the game draws with several (the
// window, offscreen captures). Pictures and text keep their pixels in surfaces; this cache makes
// one texture per (owner, renderer) on first use and again whenever the owner's version changes.
class TextureCache {
public:
    static SDL_Texture* get(SDL_Renderer* renderer, const void* owner, uint64_t version, SDL_Surface* surface);
    // Frees every texture of an owner (its pixels are gone) or of a renderer (it is destroyed).
    static void forgetOwner(const void* owner);
    static void forgetRenderer(SDL_Renderer* renderer);
    static size_t size();
    // A number unique to each texture this cache made over the whole run (0 for any other), so a
    // texture made where a freed one lay is not taken for it.
    static uint64_t serial(SDL_Texture* texture);
};

} // namespace wd
