#pragma once
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"

// Renders a camera once into an offscreen picture of the asked size (the editor's previews and
// test shots). The camera keeps its orthographic size, so the picture shows the same world height
// as the view; nothing on screen changes.
class ScreenshotAndBlur {
public:
    static wd::Picture GetScreenshot(wd::Camera& camera, int width, int height);
};
