#pragma once
#include "platform/core/Component.h"

// Once a session, two seconds after the game started, asks whether to download a newer version
// when the backend's newest one is newer than this build.
class UpdateGameController : public wd::Component {
public:
    static constexpr double kDelaySeconds = 2;
    void start() override;
    void update() override;

private:
    double startedAt_ = 0;
    bool asked_ = false;
};
