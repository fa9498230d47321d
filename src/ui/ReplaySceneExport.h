#pragma once
#include <string>

class ReplayExportPanel;
class ReplayManager;
namespace wd {
class Camera;
}

// The replay scene's Export: the span around `moment` (the run's biggest hit) of what `manager`
// plays, drawn through `camera` at most 640 px wide, into "<data>/exports/<name>.gif", under the
// export panel. Playback holds still while it runs (the recorded calls of the span, explosions and
// bursts, still go off as the export passes them) and goes on from where it was once the panel
// closes.
class ReplaySceneExport {
public:
    static ReplayExportPanel* Show(ReplayManager& manager, wd::Camera& camera, const std::string& name, float moment);
};
