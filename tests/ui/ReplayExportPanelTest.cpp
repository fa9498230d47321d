// The export panel over the gameplay scene: its bar fills a few frames at a time while the game
// keeps running, it ends with where the picture went, and Cancel leaves no picture.
#include "MenuFixture.h"
#include "platform/base/DataFolder.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenshotAndBlur.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/UISprite.h"
#include "support/GifReadBack.h"
#include "ui/ReplayExportPanel.h"

#include <filesystem>

namespace {

// Builds a short export job over the open gameplay scene, hands it to the panel and steps frames
// while reading the panel's widgets, then checks the exports folder for what was written. The data
// folder is set to a temporary one before a job is made, because the job's output path is worked
// out at that moment. One test lets the job finish, the other cancels it part way.
class ReplayExportPanelTest : public wdtest::MenuFixture {
protected:
    ReplayExportPanelTest() {
        wd::DataFolder::set(dir.path());
        open(scenes::kGameplay);
    }
    std::unique_ptr<ReplayExport> job(const std::string& name, float seconds) {
        return std::make_unique<ReplayExport>(
            ReplayExport::PathFor(name), ReplayExport::Span{0, seconds}, [](float) {},
            [] { return ScreenshotAndBlur::GetScreenshot(*wd::Camera::main(), 320, 180); });
    }
};

TEST_F(ReplayExportPanelTest, TheBarFillsFrameByFrameAndTheEndSaysWhereThePictureWent) {
    ReplayExportPanel* panel = ReplayExportPanel::Show(job("Crash", 0.4f));
    // The export runs at 25 frames a second, so 0.4 s gives 10 frames.
    ASSERT_EQ(panel->job().frameCount(), 10);
    std::vector<float> bar;
    // The bar is also read after the step that finishes the job, so its last value must be full.
    // The 20 steps bound the loop should the job never end.
    for (int i = 0; i < 20 && !panel->job().done(); ++i) {
        frames->step();
        bar.push_back(panel->bar->value());
    }
    ASSERT_TRUE(panel->job().succeeded()) << panel->job().error();
    EXPECT_GE(bar.size(), 4u) << "a few frames at a time, not all at once";
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    EXPECT_FLOAT_EQ(bar.back(), 1.0f);
    EXPECT_EQ(panel->lblTitle->plainText(), "Replay exported");
    EXPECT_EQ(panel->lblStatus->text(), "Saved as " + dir.path() + "/exports/Crash.gif");
    EXPECT_TRUE(panel->btnOk->gameObject().activeSelf());
    EXPECT_FALSE(panel->btnCancel->gameObject().activeSelf());
    wdtest::GifReadBack back = wdtest::readGif(dir.path() + "/exports/Crash.gif");
    EXPECT_EQ(back.frames, 10);
    EXPECT_EQ(back.width, 320);

    panel->ClickOk();
    frames->step();
    EXPECT_EQ(ReplayExportPanel::current(), nullptr);
}

TEST_F(ReplayExportPanelTest, CancelStopsTheExportAndLeavesNoPicture) {
    ReplayExportPanel* panel = ReplayExportPanel::Show(job("Crash", 2));
    frames->step(2);
    EXPECT_GT(panel->bar->value(), 0.0f);
    EXPECT_LT(panel->bar->value(), 0.5f);
    EXPECT_NE(panel->lblStatus->text().find(" of 50 ("), std::string::npos) << panel->lblStatus->text();
    panel->btnCancel->clicked.invoke();
    frames->step();
    EXPECT_EQ(ReplayExportPanel::current(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/exports/Crash.gif"));
    // An empty folder also rules out a part-written file under another name.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() + "/exports"));
}

} // namespace
