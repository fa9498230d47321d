#pragma once
#include "platform/core/Component.h"

#include <string>

namespace wd {
class Camera;
}

// A developer tool: the T key (or TakeScreenshot) saves a fixed view of the level world as
// "Screenshot.png" in the data folder at the end of the frame; TakeScreenShoot saves what
// `camera` sees at `width` × `height` as "Screenshot/Image.png". The camera is back in place
// before the frame is shown, so the screen never sees the capture's view.
class Screenshot : public wd::Component {
public:
    wd::Camera* camera = nullptr;
    int width = 1280;
    int height = 720;

    void TakeScreenshot();
    void TakeScreenShoot();
    // The fixed view capture, now (the key and TakeScreenshot wait for the end of the frame).
    bool captureFixedView(std::string* error = nullptr);

    void update() override;

private:
    wd::Routine atEndOfFrame();
};
