/*
 * Runs a replay export a few frames at a time behind a modal card and shows its progress, then its
 * result. Show replaces a panel that is still open, takes ownership of the job and builds the
 * card; update steps the job until it is done, and showResult then swaps Cancel for OK. Both
 * buttons end by destroying the object, so the shared clean-up and the onClosed call sit in
 * onDestroy.
 */
#include "ui/ReplayExportPanel.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace {
wd::Ref<ReplayExportPanel>& open() {
    static wd::Ref<ReplayExportPanel> panel;
    return panel;
}
} // namespace

ReplayExportPanel* ReplayExportPanel::current() { return open().get(); }

ReplayExportPanel* ReplayExportPanel::Show(std::unique_ptr<ReplayExport> job) {
    if (ReplayExportPanel* live = current()) live->gameObject().destroy();
    wd::UIRoot* root = wd::UIRoot::create("ReplayExport");
    ReplayExportPanel* panel = root->gameObject().addComponent<ReplayExportPanel>();
    // The job has to be in place before build, which ends with an update that already steps it.
    panel->job_ = std::move(job);
    panel->build();
    open().reset(panel);
    return panel;
}

void ReplayExportPanel::build() {
    const wd::Theme& theme = wd::Theme::current();
    // The replay's controls wait while it is written.
    wd::Transform* c = &wd::UIBuilder::modalPanel(&transform(), "ReplayExportCard", {600, 320})->transform();
    lblTitle = wd::UIBuilder::label(c, "Title", "[F5A623]Exporting replay[-]", theme.titleSize);
    lblTitle->fontStyle = wd::FontStyle::Bold;
    lblTitle->transform().setLocalPosition({0, 110, 0});
    bar = wd::UIBuilder::progressBar(c, "Progress", 480);
    bar->transform().setLocalPosition({0, 30, 0});
    lblStatus = wd::UIBuilder::label(c, "Status", "", theme.bodySize, theme.mutedText);
    lblStatus->overflow = wd::Label::Overflow::Wrap;
    lblStatus->setSize({540, 60});
    lblStatus->transform().setLocalPosition({0, -30, 0});
    btnCancel = wd::UIBuilder::button(c, "btnCancel", "Cancel", {220, 56}, false);
    btnCancel->transform().setLocalPosition({0, -110, 0});
    btnCancel->clicked.add([this] { ClickCancel(); });
    btnOk = wd::UIBuilder::button(c, "btnOk", "OK", {220, 56}, true);
    btnOk->transform().setLocalPosition({0, -110, 0});
    btnOk->clicked.add([this] { ClickOk(); });
    btnOk->gameObject().setActive(false);
    update();
}

void ReplayExportPanel::update() {
    // Once the result is up the job is not stepped again, so the final texts stay.
    if (!job_ || shownResult_) return;
    job_->step(kFramesPerUpdate);
    bar->setValue(job_->progress());
    if (!job_->done()) {
        // Rounded down, so 100% does not appear early: a progress of 0.996 reads 99%.
        int percent = int(std::floor(job_->progress() * 100));
        lblStatus->setText("Drawing frame " + std::to_string(job_->framesWritten()) + " of " +
                           std::to_string(job_->frameCount()) + " (" + std::to_string(percent) + "%)");
        return;
    }
    showResult();
}

void ReplayExportPanel::showResult() {
    shownResult_ = true;
    if (job_->succeeded()) {
        lblTitle->setText("[F5A623]Replay exported[-]");
        lblStatus->setText("Saved as " + job_->path());
    } else {
        lblTitle->setText("[E24A4A]Not exported[-]");
        lblStatus->setText(job_->error());
    }
    btnCancel->gameObject().setActive(false);
    btnOk->gameObject().setActive(true);
}

void ReplayExportPanel::ClickCancel() {
    if (job_) job_->cancel();
    gameObject().destroy();
}

void ReplayExportPanel::ClickOk() { gameObject().destroy(); }

void ReplayExportPanel::onDestroy() {
    // This also runs after Cancel and after a finished export, so cancel() has to accept a
    // repeated call and a completed job.
    if (job_) job_->cancel();
    // Show may have registered a newer panel before this one is torn down, so only the panel that
    // is still current clears the reference.
    if (open().get() == this) open().reset();
    // The callback is moved into a local, so it stays alive while it runs even if the member
    // changes.
    if (auto closed = std::move(onClosed)) closed();
}
