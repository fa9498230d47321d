#pragma once
#include "platform/render/Color.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wd {

// An 8-bit RGBA picture in memory, rows from the top. Captures of cameras come back as pictures;
// they encode to and decode from PNG without any window.
class Picture {
public:
    Picture() = default;
    Picture(int width, int height, Color fill = Color::clear());

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // Bytes R, G, B, A per pixel, `width` × 4 bytes per row.
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // The pixel at column x, row y (row 0 at the top).
    Color at(int x, int y) const;
    void set(int x, int y, Color c);
    const uint8_t* row(int y) const { return pixels_.data() + size_t(y) * size_t(width_) * 4; }

    // How many different RGBA values appear.
    size_t distinctColors() const;

    // PNG bytes; empty with `error` set when encoding fails.
    std::string encodePng(std::string* error = nullptr) const;
    // Writes a PNG file atomically (a failed write keeps the previous file).
    bool savePng(const std::string& path, std::string* error = nullptr) const;
    static std::optional<Picture> decodePng(std::string_view bytes, std::string* error = nullptr);
    static std::optional<Picture> loadPng(const std::string& path, std::string* error = nullptr);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

} // namespace wd
