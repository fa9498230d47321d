#pragma once
#include "app/AppOptions.h"

#include <memory>

namespace wd {
class PreferenceStore;
}

// The desktop game: prepares the data folder, the log and the preference store, starts the
// cloud (embedded, remote or off), the engine with its input, UI, audio and rendering systems, opens the window (or draws into
// memory without a display), builds the demo or the game, and runs the main loop.
class DesktopApp {
public:
    explicit DesktopApp(AppOptions options);
    ~DesktopApp();

    // The process exit code: 0, 1 for a run-time failure (say, a screenshot that cannot be
    // written), 2 for an unusable data folder or start-up failure.
    int run();

private:
    int runGame();
    bool prepareData();
    void startCloud();
    AppOptions options_;
    std::unique_ptr<wd::PreferenceStore> prefs_;
};
