/*
 * Holds RGBA pixels in one tightly packed array and converts them to and from PNG with libpng's
 * simplified API. Saving encodes in memory and then writes the file; loading reads the file and
 * then decodes it. Failures come back as an empty result, with the reason in the optional error
 * string.
 */
#include "platform/render/Picture.h"

#include "platform/base/AtomicFile.h"

#include <png.h>

#include <cstring>
#include <unordered_set>

namespace wd {

namespace {
// Pictures larger than this are refused when decoding (a hostile file must not exhaust memory).
constexpr uint64_t kMaxDecodedPixels = uint64_t(16384) * 16384;
} // namespace

// Negative sizes become 0 and give an empty picture. The array's size uses the clamped members,
// which works because they are declared before pixels_.
Picture::Picture(int width, int height, Color fill)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(size_t(width_) * size_t(height_) * 4) {
    const uint8_t v[4] = {fill.r8(), fill.g8(), fill.b8(), fill.a8()};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], v, 4);
}

// Reading outside the picture gives clear and writing outside does nothing, so callers may draw
// over the edges.
Color Picture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return Color::bytes(p[0], p[1], p[2], p[3]);
}

void Picture::set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = c.r8();
    p[1] = c.g8();
    p[2] = c.b8();
    p[3] = c.a8();
}

size_t Picture::distinctColors() const {
    std::unordered_set<uint32_t> seen;
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        uint32_t v;
        // The packed value depends on byte order, but equal pixels still give equal values, so the
        // count does not. Transparent pixels with different RGB count as different.
        std::memcpy(&v, &pixels_[i], 4);
        seen.insert(v);
    }
    return seen.size();
}

std::string Picture::encodePng(std::string* error) const {
    if (empty()) {
        if (error) *error = "cannot encode an empty picture";
        return {};
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width_);
    image.height = png_uint_32(height_);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer this call only works out the size needed; the second one writes. A row stride
    // of 0 means rows without padding.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), 0, nullptr)) {
        if (error) *error = std::string("PNG encoding failed: ") + image.message;
        return {};
    }
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), 0, nullptr)) {
        if (error) *error = std::string("PNG encoding failed: ") + image.message;
        return {};
    }
    // The second call sets size to the bytes really written.
    out.resize(size);
    return out;
}

bool Picture::savePng(const std::string& path, std::string* error) const {
    std::string bytes = encodePng(error);
    if (bytes.empty()) return false;
    return AtomicFile::write(path, bytes, error);
}

std::optional<Picture> Picture::decodePng(std::string_view bytes, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        if (error) *error = std::string("not a readable PNG: ") + image.message;
        return std::nullopt;
    }
    // Only the header has been read so far, so an oversized picture is refused before its pixels
    // are allocated. The limit is on the product: 32768 × 8192 still passes, and takes 1 GiB. The
    // 64-bit cast keeps the product from wrapping.
    if (uint64_t(image.width) * image.height > kMaxDecodedPixels || image.width == 0 || image.height == 0) {
        png_image_free(&image);
        if (error) *error = "PNG dimensions out of range";
        return std::nullopt;
    }
    // Set between the two read steps, this makes libpng convert grey, palette and other formats to
    // the layout of pixels_.
    image.format = PNG_FORMAT_RGBA;
    Picture picture(int(image.width), int(image.height));
    if (!png_image_finish_read(&image, nullptr, picture.pixels_.data(), 0, nullptr)) {
        // The message lives in the image struct, so it is copied out before the cleanup.
        if (error) *error = std::string("PNG decoding failed: ") + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

std::optional<Picture> Picture::loadPng(const std::string& path, std::string* error) {
    auto bytes = AtomicFile::read(path, error, size_t(256) << 20);
    if (!bytes) return std::nullopt;
    auto picture = decodePng(*bytes, error);
    // Only decoding errors get the path added here; a failed read has returned above.
    if (!picture && error) *error = path + ": " + *error;
    return picture;
}

} // namespace wd
