/*
 * Makes SDL textures from surfaces on demand and keeps them in one process-wide map, keyed by
 * renderer and owner address. A call with the stored version gets the same texture back; another
 * version destroys it and uploads the surface again. The map owns the textures, so a pointer from
 * get holds only until the owner's next version or a forget call.
 */
#include "platform/render/TextureCache.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <utility>

namespace wd {

namespace {
struct Entry {
    uint64_t version;
    SDL_Texture* texture;
};
std::map<std::pair<SDL_Renderer*, const void*>, Entry>& entries() {
    static std::map<std::pair<SDL_Renderer*, const void*>, Entry> map;
    return map;
}
uint64_t gSerials = 0;
} // namespace

SDL_Texture* TextureCache::get(SDL_Renderer* renderer, const void* owner, uint64_t version, SDL_Surface* surface) {
    if (!renderer || !surface) return nullptr;
    auto& map = entries();
    auto key = std::make_pair(renderer, owner);
    auto it = map.find(key);
    if (it != map.end()) {
        if (it->second.version == version) return it->second.texture;
        SDL_DestroyTexture(it->second.texture);
        map.erase(it);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture) return nullptr;
    // The serial rides in the texture's user data. It is counted up before use, so the first is 1
    // and 0 stays free to mean none.
    SDL_SetTextureUserData(texture, reinterpret_cast<void*>(uintptr_t(++gSerials)));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    map.emplace(key, Entry{version, texture});
    return texture;
}

void TextureCache::forgetOwner(const void* owner) {
    auto& map = entries();
    for (auto it = map.begin(); it != map.end();) {
        if (it->first.second == owner) {
            SDL_DestroyTexture(it->second.texture);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

// Call this before SDL_DestroyRenderer, which frees the renderer's textures itself and would leave
// these entries dangling.
void TextureCache::forgetRenderer(SDL_Renderer* renderer) {
    auto& map = entries();
    for (auto it = map.begin(); it != map.end();) {
        if (it->first.first == renderer) {
            SDL_DestroyTexture(it->second.texture);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

size_t TextureCache::size() { return entries().size(); }

uint64_t TextureCache::serial(SDL_Texture* texture) {
    return texture ? uint64_t(reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(texture))) : 0;
}

} // namespace wd
