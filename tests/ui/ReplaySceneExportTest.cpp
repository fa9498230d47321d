// Export from a playing replay: the export holds playback still, passes through the span's
// recorded calls, writes the span around the hit, and playback goes on from where it was.
#include "MenuFixture.h"
#include "platform/base/DataFolder.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"
#include "replay/IReplayCallTarget.h"
#include "replay/ReplayManager.h"
#include "support/GifReadBack.h"
#include "ui/ReplayExportPanel.h"
#include "ui/ReplaySceneExport.h"

namespace {

// Counts the explosions the replay sets off on its object.
class Fuse : public wd::Component, public IReplayCallTarget {
public:
    int blasts = 0;
    bool PlayReplayCall(std::string_view method, const ReplayParameter&) override {
        if (method == "Explode") ++blasts;
        return true;
    }
};

class ReplaySceneExportTest : public wdtest::MenuFixture {
protected:
    ReplaySceneExportTest() {
        wd::DataFolder::set(dir.path());
        wd::GameObject* cam = wd::GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition(wd::Vec3(0, 0, -10));
        camera = cam->addComponent<wd::Camera>();
        camera->orthographicSize = 5;
        wd::GameObject* block = wd::GameObject::create("Block");
        auto* sprite = block->addComponent<wd::SpriteRenderer>();
        sprite->setShape(wd::ShapeStyle::rect());
        sprite->setSize({1, 1});
        sprite->color = wd::Color(1, 0, 0, 1);
        fuse = wd::GameObject::create("Bomb")->addComponent<Fuse>();
        manager = wd::GameObject::create("Replay")->addComponent<ReplayManager>();

        // Ten seconds: the block crosses the view, and the bomb goes off at 2 s and at 6 s.
        auto replay = std::make_shared<Replay>();
        ReplayCurve x;
        x.GameObjectPath = "Block";
        x.Type = ReplayTypes::Transform;
        x.PropertyName = "localPosition.x";
        x.Keys = {{0, -8}, {10, 8}};
        replay->Curves.push_back(std::move(x));
        replay->Events.push_back(ReplayEvent{2, "Bomb", "Explode", std::monostate{}});
        replay->Events.push_back(ReplayEvent{6, "Bomb", "Explode", std::monostate{}});
        manager->SetReplay(replay);
    }
    wd::Camera* camera = nullptr;
    Fuse* fuse = nullptr;
    ReplayManager* manager = nullptr;
};

TEST_F(ReplaySceneExportTest, TheSpanAroundTheHitIsWrittenAndPlaybackGoesOnWhereItWas) {
    manager->Play(true);
    manager->SetReplayTime(8.5f);
    ReplayExportPanel* panel = ReplaySceneExport::Show(*manager, *camera, "Bomb run", 1.0f);
    EXPECT_FALSE(manager->IsPlaying()) << "playback holds still while the frames are drawn";
    for (int i = 0; i < 400 && !panel->job().done(); ++i) frames->step();
    ASSERT_TRUE(panel->job().succeeded()) << panel->job().error();
    // 0 to 5 s: the hit at 1 s is too near the start to centre; the blast at 2 s goes off once,
    // the one at 6 s lies outside.
    EXPECT_EQ(fuse->blasts, 1);
    wdtest::GifReadBack back = wdtest::readGif(dir.path() + "/exports/Bomb run.gif");
    EXPECT_EQ(back.frames, 125);
    EXPECT_EQ(back.width, 320);
    EXPECT_EQ(back.height, 180);

    panel->btnOk->clicked.invoke();
    frames->step();
    EXPECT_TRUE(manager->IsPlaying());
    EXPECT_NEAR(manager->ReplayTime(), 8.5f, 0.1f);
}

} // namespace
