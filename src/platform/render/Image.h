#pragma once
#include "platform/render/Picture.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace wd {

// A picture ready for drawing (sprites, particles, UI). Shared by every sprite that shows it.
class Image {
public:
    // Loads a PNG file; null with `error` set when it cannot be read. Repeated loads of one path
    // share the image while any user keeps it.
    static std::shared_ptr<Image> load(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<Image> fromPicture(const Picture& picture);
    // A white disc with a soft edge (the default particle).
    static std::shared_ptr<Image> softDisc(int diameter = 32);

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int width() const;
    int height() const;
    SDL_Surface* surface() const { return surface_; }
    SDL_Texture* texture(SDL_Renderer* renderer) const;

private:
    explicit Image(SDL_Surface* surface) : surface_(surface) {}
    SDL_Surface* surface_;
};

} // namespace wd
