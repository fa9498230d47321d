#pragma once
#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "replay/ReplayExport.h"

namespace wd {
class Button;
class Label;
class ProgressBar;
} // namespace wd

// The panel over the replay scene while a replay is written out as an animated picture: a bar
// that fills as the frames are drawn (a few each frame, so the game keeps answering), Cancel,
// and at the end where the picture went or why it could not be written, with OK.
class ReplayExportPanel : public wd::Component {
public:
    static constexpr int kFramesPerUpdate = 2;

    static ReplayExportPanel* Show(std::unique_ptr<ReplayExport> job);
    static ReplayExportPanel* current();

    wd::ProgressBar* bar = nullptr;
    wd::Label* lblTitle = nullptr;
    wd::Label* lblStatus = nullptr;
    wd::Button* btnCancel = nullptr;
    wd::Button* btnOk = nullptr;
    const ReplayExport& job() const { return *job_; }
    // Runs once as the panel goes, however it goes (OK, Cancel, the scene closing).
    std::function<void()> onClosed;

    void ClickCancel();
    void ClickOk();
    void update() override;
    void onDestroy() override;

private:
    void build();
    void showResult();

    std::unique_ptr<ReplayExport> job_;
    bool shownResult_ = false;
};
