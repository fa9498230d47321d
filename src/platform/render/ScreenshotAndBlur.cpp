/*
 * Forwards to Renderer::capture without overlays; a failure yields a default Picture.
 */
#include "platform/render/ScreenshotAndBlur.h"

#include "platform/render/Renderer.h"

wd::Picture ScreenshotAndBlur::GetScreenshot(wd::Camera& camera, int width, int height) {
    return wd::Renderer::capture(camera, width, height);
}
