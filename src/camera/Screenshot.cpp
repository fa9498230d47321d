/*
 * Renders a camera into a picture and saves it as PNG, in two ways. The T key starts a routine
 * that waits for the end of the frame, then borrows the main camera for a fixed view and logs a
 * failure. The other way renders the camera set on the component at once, from where it stands.
 */
#include "camera/Screenshot.h"

#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenshotAndBlur.h"

#include <algorithm>
#include <filesystem>

void Screenshot::update() {
    if (wd::Input::getKeyDown(wd::Key::T)) TakeScreenshot();
}

void Screenshot::TakeScreenshot() { startRoutine(atEndOfFrame()); }

wd::Routine Screenshot::atEndOfFrame() {
    co_await wd::endOfFrame();
    std::string error;
    if (!captureFixedView(&error)) wd::Log::error("Screenshot: " + error);
}

bool Screenshot::captureFixedView(std::string* error) {
    wd::Camera* main = wd::Camera::main();
    if (!main) {
        if (error) *error = "no main camera";
        return false;
    }
    wd::Transform& t = main->transform();
    const float oldSize = main->orthographicSize;
    const wd::Vec3 oldPosition = t.position();
    // The view rectangle x -100..200, y -200..300 around its centre, at the camera's own depth.
    const float left = -100, right = 200, bottom = -200, top = 300;
    t.setPosition(wd::Vec3((left + right) / 2, (bottom + top) / 2, oldPosition.z));
    // The size is half the view's height, so half of the longer side is taken: the sides are 300
    // and 500, giving 250 around the centre (50, 50).
    main->orthographicSize = std::max(right - left, top - bottom) / 2;
    wd::Picture picture = ScreenshotAndBlur::GetScreenshot(*main, 480, 360);
    // The camera is restored before the file is written, so a failed save leaves it in place too.
    main->orthographicSize = oldSize;
    t.setPosition(oldPosition);
    const std::string path = wd::DataFolder::path() + "/Screenshot.png";
    if (!picture.savePng(path, error)) return false;
    wd::Log::info("Screenshot " + path);
    return true;
}

void Screenshot::TakeScreenShoot() {
    if (!camera) {
        wd::Log::error("Screenshot: no camera set");
        return;
    }
    const std::string folder = wd::DataFolder::path() + "/Screenshot/";
    std::error_code ec;
    // The error code overload reports a failure without throwing.
    std::filesystem::create_directories(folder, ec);
    wd::Picture picture = ScreenshotAndBlur::GetScreenshot(*camera, width, height);
    std::string error;
    if (!picture.savePng(folder + "Image.png", &error)) {
        wd::Log::error("Screenshot: " + error);
        return;
    }
    wd::Log::info(folder);
}
