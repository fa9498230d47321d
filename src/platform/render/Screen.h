#pragma once

namespace wd {

// The size in pixels of what the game draws into (the window's drawable area, or the offscreen
// picture of a headless run). Cameras and the UI read it; the renderer keeps it current.
class Screen {
public:
    static int width();
    static int height();
    static void setSize(int width, int height);
    // Pixels per window coordinate (2 on a high-density display); input positions are scaled by it.
    static float pixelRatio();
    static void setPixelRatio(float ratio);
};

} // namespace wd
