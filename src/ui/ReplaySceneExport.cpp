/*
 * Pauses playback and exports the stretch around a moment through the scene's camera. Show notes
 * the current time and play state, wraps seeking and drawing in two callbacks for a ReplayExport
 * job and gives that job to the export panel, whose onClosed restores playback. The callbacks run
 * over later frames, so they hold a wd::Ref and check it instead of keeping the plain references.
 */
#include "ui/ReplaySceneExport.h"

#include "platform/render/Camera.h"
#include "platform/render/ScreenshotAndBlur.h"
#include "replay/ReplayManager.h"
#include "replay/ReplayPlayer.h"
#include "ui/ReplayExportPanel.h"

ReplayExportPanel* ReplaySceneExport::Show(ReplayManager& manager, wd::Camera& camera, const std::string& name, float moment) {
    wd::Ref<ReplayManager> player(&manager);
    wd::Ref<wd::Camera> view(&camera);
    const float resumeAt = manager.ReplayTime();
    const bool wasPlaying = manager.IsPlaying();
    manager.Pause();

    int width = 0, height = 0;
    ReplayExport::exportSize(int(camera.pixelWidth()), int(camera.pixelHeight()), width, height);
    // `last` starts at -1, so the first seek plays no events. After that a move forward, say from
    // 2.0 to 2.1, plays the events between the two times.
    auto seek = [player, last = -1.0f](float time) mutable {
        ReplayManager* m = player.get();
        if (!m) return;
        if (last >= 0 && time > last && m->Player())
            for (size_t index : m->Player()->eventsBetween(last, time)) m->PlayEvent(index);
        m->SetReplayTime(time);
        last = time;
    };
    auto draw = [view, width, height] {
        wd::Camera* c = view.get();
        // Without a camera a black picture of the same size stands in, so the frame dimensions
        // stay constant.
        return c ? ScreenshotAndBlur::GetScreenshot(*c, width, height) : wd::Picture(width, height, wd::Color::black());
    };
    auto job = std::make_unique<ReplayExport>(ReplayExport::PathFor(name.empty() ? "Last run" : name),
                                              ReplayExport::around(moment, manager.ReplayLength()), seek, draw);
    job->setFrameBetweenSeekAndDraw(true);
    ReplayExportPanel* panel = ReplayExportPanel::Show(std::move(job));
    panel->onClosed = [player, resumeAt, wasPlaying] {
        ReplayManager* m = player.get();
        if (!m) return;
        m->SetReplayTime(resumeAt);
        if (wasPlaying) m->Play(false);
    };
    return panel;
}
