/*
 * Holds one process-wide size and pixel ratio; sizes are raised to at least 1, and a ratio that is
 * not positive becomes 1.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace wd {

namespace {
int gWidth = 1280;
int gHeight = 720;
float gRatio = 1.0f;
} // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
void Screen::setSize(int width, int height) {
    gWidth = std::max(1, width);
    gHeight = std::max(1, height);
}
float Screen::pixelRatio() { return gRatio; }
void Screen::setPixelRatio(float ratio) { gRatio = ratio > 0 ? ratio : 1.0f; }

} // namespace wd
