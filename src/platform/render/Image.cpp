/*
 * Turns pictures into SDL surfaces in one pixel layout and lends out their textures through
 * TextureCache. load() and softDisc() both end in fromPicture(), and the image made there owns its
 * surface until it is destroyed.
 */
#include "platform/render/Image.h"

#include "platform/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace wd {

std::shared_ptr<Image> Image::fromPicture(const Picture& picture) {
    if (picture.empty()) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, picture.width(), picture.height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // Copied row by row because the surface's pitch may be wider than the picture's tightly packed
    // rows.
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch), picture.row(y), size_t(picture.width()) * 4);
    // The software renderer blends fastest from its native layout.
    SDL_Surface* native = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!native) return nullptr;
    return std::shared_ptr<Image>(new Image(native));
}

std::shared_ptr<Image> Image::load(const std::string& path, std::string* error) {
    static std::map<std::string, std::weak_ptr<Image>> cache;
    // Only weak pointers are kept, so an image nobody holds is read again; a failed load stores
    // nothing and is retried.
    if (auto it = cache.find(path); it != cache.end())
        if (auto live = it->second.lock()) return live;
    auto picture = Picture::loadPng(path, error);
    if (!picture) return nullptr;
    auto image = fromPicture(*picture);
    if (image) cache[path] = image;
    return image;
}

std::shared_ptr<Image> Image::softDisc(int diameter) {
    Picture p(diameter, diameter);
    float r = float(diameter) / 2.0f;
    for (int y = 0; y < diameter; ++y)
        for (int x = 0; x < diameter; ++x) {
            // Measured from the pixel's centre: with diameter 32, pixel (0, 16) lies about 15.51
            // from the middle and gets alpha 0.33.
            float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
            float a = std::clamp((r - d) / 1.5f, 0.0f, 1.0f);
            p.set(x, y, Color(1, 1, 1, a));
        }
    return fromPicture(p);
}

Image::~Image() {
    TextureCache::forgetOwner(this);
    SDL_FreeSurface(surface_);
}

int Image::width() const { return surface_->w; }
int Image::height() const { return surface_->h; }

SDL_Texture* Image::texture(SDL_Renderer* renderer) const { return TextureCache::get(renderer, this, 0, surface_); }

} // namespace wd
