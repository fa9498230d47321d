/*
 * Runs the in-game camera and its helper components inside a played level and compares where the
 * view ends up, and how wide it is, with figures worked out by hand. The fixture's tests start the
 * level with play(), then mostly create a camera, set a mode or disturb the view, and step frames
 * until motion has settled or an effect is under way. Checks a few frames in catch the reaction;
 * checks seconds later catch the resting state. Prop framing is tested as a plain calculation,
 * without the fixture, while the screenshot and mountain tests add an offscreen renderer so that
 * real pixels can be read.
 */
#include "camera/CameraCheckBox.h"
#include "camera/IngameCamera.h"
#include "camera/KeepSizeCamera.h"
#include "camera/KeepSizeWithCameraChange.h"
#include "camera/Screenshot.h"
#include "platform/base/DataFolder.h"
#include "platform/render/Picture.h"
#include "platform/render/Renderer.h"
#include "core/GameFixture.h"
#include "core/DollPart.h"
#include "core/Level.h"
#include "core/GameTimeManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

using namespace wdtest;

namespace {

// Call play() before the helpers that read the doll, and makeCamera() before view() or position(),
// which go straight through the camera pointer.
class IngameCameraTest : public GameFixture {
protected:
    IngameCamera* camera = nullptr;
    wd::Camera* view() { return camera->cam; }
    wd::Vec3 position() { return camera->transform().position(); }
    // Pass moving as false to hold the view where the test puts it. The component is switched off
    // before the first frame is stepped, so its own following cannot shift the starting position
    // or size.
    void makeCamera(wd::Vec3 at, float size = 9, bool moving = true) {
        camera = IngameCamera::create(at, size);
        camera->setEnabled(moving);
        driver.step(1);
    }
    wd::Vec3 spine() { return doll()->TransformToFollow()->position(); }
};

} // namespace

// The resting size is 0.7 times the starting one: 9 gives 6.3. The camera starts 20 units right of
// the spine and 5 above it, so both axes have to travel.
TEST_F(IngameCameraTest, FollowKeepsDepthAndSettlesAtSevenTenthsOfTheStartSize) {
    play();
    ASSERT_TRUE(doll());
    makeCamera(wd::Vec3(spine().x + 20, spine().y + 5, -10), 9);
    runFor(3);
    EXPECT_FLOAT_EQ(position().z, -10) << "the doll lives at z 0; the camera keeps its own depth";
    EXPECT_NEAR(position().x, spine().x, 0.01f);
    EXPECT_NEAR(position().y, spine().y, 0.01f);
    EXPECT_NEAR(view()->orthographicSize, 0.7f * 9, 0.01f);

    // A large starting size is held at maxZoom, however far the doll is.
    camera->_originOrtho = 200;
    // Seven tenths of 200 would be 140, so the limit of 40 has to take over. Being 80 units off as
    // well adds the widening that comes with lag.
    camera->transform().setPosition(wd::Vec3(spine().x + 80, spine().y, -10));
    for (int i = 0; i < 120; ++i) {
        driver.step(1);
        // Checked after each frame, because a brief overshoot past the limit would not show in the
        // final size.
        ASSERT_LE(view()->orthographicSize, camera->maxZoom + 1e-3f);
    }
    EXPECT_NEAR(view()->orthographicSize, 40, 0.01f);
}

TEST_F(IngameCameraTest, LagWidensTheViewThenItSettles) {
    play();
    makeCamera(wd::Vec3(spine().x + 10, spine().y, -10), 9);
    // Few frames are stepped so that the camera is still well behind. The bound is 0.7 * 9 * 1.5 =
    // 9.45, half as wide again as the resting 6.3.
    driver.step(2);
    EXPECT_GT(camera->_newOrtho, 0.7f * 9 * 1.5f) << "a camera far behind its doll zooms out";
    runFor(3);
    EXPECT_NEAR(view()->orthographicSize, 6.3f, 0.01f);
}

TEST_F(IngameCameraTest, PropViewsFrameTheOverviewAndTenUnitsBelowThePlacer) {
    play();
    makeCamera(wd::Vec3(0, 0, -10));
    // The overview point has z 0, yet the camera must stay at z -10: only x, y and the size are
    // taken from it.
    camera->setOverview(wd::Vec3(65, 25, 0), 52);
    camera->setPropsView(true);
    camera->setMapView(true);
    runFor(2);
    EXPECT_NEAR(position().x, 65, 0.01f);
    EXPECT_NEAR(position().y, 25, 0.01f);
    EXPECT_FLOAT_EQ(position().z, -10);
    EXPECT_NEAR(view()->orthographicSize, 52, 0.01f);

    // Choosing a prop leaves the map view. The camera aims ten units under the placer, so y 21
    // becomes 11, and the size goes from 52 to 50.
    camera->ChooseProp(wd::Vec3(44, 21, 0));
    EXPECT_FALSE(camera->isMapView);
    runFor(2);
    EXPECT_NEAR(position().x, 44, 0.01f);
    EXPECT_NEAR(position().y, 11, 0.01f);
    EXPECT_NEAR(view()->orthographicSize, 50, 0.01f);

    camera->DonePlaceProp();
    runFor(2);
    EXPECT_NEAR(position().x, 65, 0.01f);
}

TEST_F(IngameCameraTest, ShakesRunTheirOwnCourseAndPauseHoldsThem) {
    play();
    makeCamera(wd::Vec3(spine().x, spine().y, -10));
    runFor(2);
    // The arguments are duration, then strength: one second at 0.5, followed by 0.2 seconds at
    // 1.0. The overlap shows that a stronger shake hides a weaker one without replacing it.
    camera->Shake(1.0f, 0.5f);
    camera->Shake(0.2f, 1.0f);
    EXPECT_FLOAT_EQ(camera->_shakeStrength, 1.0f) << "the strongest live shake wins";
    runFor(0.3);
    EXPECT_FLOAT_EQ(camera->_shakeStrength, 0.5f) << "the short shake ending leaves the long one running";

    // Paused: no fixed steps, so no offset, and the shake's clock stands still.
    wd::Time::setTimeScale(0);
    // Taken after the pause begins and compared exactly, so even a small shake offset added while
    // paused would fail.
    const wd::Vec3 held = position();
    driver.step(180);
    EXPECT_EQ(position(), held);
    EXPECT_FLOAT_EQ(camera->_shakeStrength, 0.5f);
    wd::Time::setTimeScale(1);
    runFor(0.5);
    EXPECT_FLOAT_EQ(camera->_shakeStrength, 0.5f) << "0.8 s of the shake have run";
    // This brings the unpaused time to 0.3 + 0.5 + 0.3 = 1.1 seconds, past the long shake's one
    // second, so the strength drops to zero.
    runFor(0.3);
    EXPECT_FLOAT_EQ(camera->_shakeStrength, 0.0f);
}

// A bone break punches the view (a brief zoom in that eases out), beside its slow motion; each
// can be turned off alone.
TEST_F(IngameCameraTest, ABoneBreakPunchesTheViewUnlessThePunchIsOff) {
    play();
    makeCamera(wd::Vec3(spine().x, spine().y, -10), 9);
    runFor(3); // settled at the follow size
    const float settled = view()->orthographicSize;
    struct Case {
        bool punch, slow;
    };
    // Each setting is also tried alone, which shows that neither effect depends on the other.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(std::string("punch ") + (c.punch ? "on" : "off") + ", slow motion " + (c.slow ? "on" : "off"));
        wd::Prefs::setInt("CameraPunch", c.punch ? 1 : 0);
        wd::Prefs::setInt("Slow", c.slow ? 1 : 0);
        // Slow motion left from the case before would make the time scale check fail when slowing
        // is turned off.
        GameTimeManager::instance()->normalTime();
        doll()->listBreakPart.clear(); // the first break of a core part slows time
        DollPart* chest = doll()->findPart("Chest");
        // Ten above the breaking force, so this single hit is sure to break the chest.
        chest->Damage(doll()->partBreakForce + 10, chest->transform().position());
        driver.step(1);
        EXPECT_EQ(wd::Time::timeScale() < 1, c.slow);
        if (c.punch) {
            // With a settled size near 6.3, the view must be below about 5.8 one frame after the
            // hit, before the punch has eased out.
            EXPECT_LT(view()->orthographicSize, settled * 0.92f) << "zoomed towards the doll";
            EXPECT_GT(camera->punch(), 0.8f);
        } else {
            EXPECT_NEAR(view()->orthographicSize, settled, 0.05f);
        }
        runFor(1);
        EXPECT_EQ(camera->punch(), 0.0f);
        EXPECT_NEAR(view()->orthographicSize, settled, 0.05f) << "eased back out";
    }
}

TEST_F(IngameCameraTest, ASecondCameraDestroysItself) {
    play();
    makeCamera(wd::Vec3(0, 0, -10));
    IngameCamera* second = IngameCamera::create();
    // The extra camera removes itself during this frame, so its pointer must not be used
    // afterwards. Both the instance and the hook must still give the first camera.
    driver.step(1);
    EXPECT_EQ(IngameCamera::instance(), camera);
    EXPECT_EQ(Hook<IIngameCamera>::peek(), camera);
    (void)second;
}

TEST_F(IngameCameraTest, CheckBoxAcceptsMovesForOneMoreStepAfterTheLastRelease) {
    play();
    auto* box = wd::GameObject::create("TouchCatcher")->addComponent<CameraCheckBox>();
    driver.step(1);
    box->OnPress(true);
    EXPECT_TRUE(box->isAcceptCameraMove);
    box->OnPress(true);
    // Presses are counted, not just flagged: two presses and one release leave one held, so moves
    // stay accepted.
    box->OnPress(false);
    EXPECT_TRUE(box->isAcceptCameraMove) << "one press still held";
    box->OnPress(false);
    EXPECT_TRUE(box->isAcceptCameraMove) << "the last release keeps moves for one more physics step";
    runFor(0.02);
    EXPECT_FALSE(box->isAcceptCameraMove);

    box->OnPress(true);
    box->OnPress(false);
    box->OnPress(true); // a new press within that step cancels the pending release
    // Long enough for the cancelled release to have taken effect if it were still pending. The
    // count goes 1, 0, 1.
    runFor(0.5);
    EXPECT_TRUE(box->isAcceptCameraMove);
    EXPECT_EQ(box->pressCount, 1);
}

// The marker's scale follows the view size and cancels the scales of its ancestors. At size 25 it
// is 1.5 divided by 2 in x, from the parent, and by 4 in y, from the grandparent; z has nothing to
// undo.
TEST_F(IngameCameraTest, KeepSizeHelpers) {
    play();
    makeCamera(wd::Vec3(0, 0, -10), 25, false); // the size holds still
    wd::GameObject* grand = wd::GameObject::create("Grand");
    grand->transform().setLocalScale(wd::Vec3(1, 4, 1));
    wd::GameObject* parent = wd::GameObject::create("Parent", &grand->transform());
    parent->transform().setLocalScale(wd::Vec3(2, 1, 1));
    wd::GameObject* marker = wd::GameObject::create("Marker", &parent->transform());
    auto* keep = marker->addComponent<KeepSizeWithCameraChange>();
    keep->scaleMultipli = 1.5f;
    driver.step(1);
    EXPECT_FLOAT_EQ(marker->transform().localScale().x, 1.5f / 2) << "the parent's x factor is undone";
    EXPECT_FLOAT_EQ(marker->transform().localScale().y, 1.5f / 4);
    EXPECT_FLOAT_EQ(marker->transform().localScale().z, 1.5f);
    view()->orthographicSize = 50;
    driver.step(1);
    EXPECT_FLOAT_EQ(marker->transform().localScale().x, 1.5f * 2 / 2) << "twice the size, twice the scale";

    auto* bounds = camera->gameObject().addComponent<KeepSizeCamera>();
    bounds->minimunDistance = 10;
    bounds->maxDistance = 30;
    // The size is still 50 from the step above, so it is cut to the maximum of 30; the 2 set next
    // is raised to the minimum of 10.
    driver.step(1);
    EXPECT_FLOAT_EQ(view()->orthographicSize, 30);
    view()->orthographicSize = 2;
    driver.step(1);
    EXPECT_FLOAT_EQ(view()->orthographicSize, 10);
}

TEST_F(IngameCameraTest, FixedViewCaptureLeavesTheCameraInPlace) {
    play();
    auto& renderer = engine.emplaceSystem<wd::Renderer>();
    ASSERT_TRUE(renderer.createOffscreen(320, 180));
    // The camera is switched off, so any change of position or size after the capture would come
    // from the capture itself.
    makeCamera(wd::Vec3(3, 4, -10), 9, false);
    // Sends the pictures to the test's temporary folder, where they are read back below.
    wd::DataFolder::set(dir.path());
    auto* shot = camera->gameObject().addComponent<Screenshot>();
    shot->TakeScreenshot();
    driver.step(1); // the capture happens at the end of this frame
    EXPECT_EQ(position(), wd::Vec3(3, 4, -10));
    EXPECT_FLOAT_EQ(view()->orthographicSize, 9);
    std::string error;
    auto picture = wd::Picture::loadPng(dir.file("Screenshot.png"), &error);
    ASSERT_TRUE(picture) << error;
    // The picture is 480 by 360 although the renderer is 320 by 180, so its size does not come
    // from the render target.
    EXPECT_EQ(picture->width(), 480);
    EXPECT_EQ(picture->height(), 360);

    shot->camera = view();
    shot->width = 430;
    shot->height = 322;
    // Unlike the call above, this one has its picture on disk when it returns: no frame is stepped
    // before loading it.
    shot->TakeScreenShoot();
    auto image = wd::Picture::loadPng(dir.file("Screenshot/Image.png"), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width(), 430);
}

// While props are placed the bars cover the top of the screen and the launch panel the bottom: the
// overview moves, and widens only when it must, so that every place shows between them.
TEST(IngameCameraOverview, FramesThePropPlacesBetweenTheBarsAndTheLaunchPanel) {
    using Overview = IngameCamera::Overview;
    // The expected values fit a band from 0.4 half-heights below the centre to 0.6 above. At y 30
    // and half-height 50 that is 10 to 60. A place at 1 pulls the centre down to 1 + 20 = 21; one
    // at 75 lifts it to 75 - 30 = 45. Places from 0 to 120 need a half-height of 120 and a centre
    // at 48.
    struct Case {
        const char* what;
        std::vector<wd::Vec2> places;
        float expectedY, expectedHalfHeight;
    } cases[] = {
        {"no places: as the level gives it", {}, 30, 50},
        {"places in the band stay put", {{10, 20}, {40, 45}}, 30, 50},
        {"a place low on the screen: the view moves down", {{10, 1}, {40, 5}}, 21, 50},
        {"a place high on the screen: the view moves up", {{10, 75}}, 45, 50},
        {"places too far apart: the view widens to hold both", {{10, 0}, {40, 120}}, 48, 120},
    };
    for (const Case& c : cases) {
        const Overview framed = IngameCamera::framedForProps({wd::Vec3(60, 30, -10), 50}, c.places);
        EXPECT_FLOAT_EQ(framed.position.y, c.expectedY) << c.what;
        EXPECT_FLOAT_EQ(framed.halfHeight, c.expectedHalfHeight) << c.what;
        EXPECT_FLOAT_EQ(framed.position.x, 60) << c.what;
        // Checks the band against the camera's own constants as well, with a small allowance for
        // float rounding.
        for (const wd::Vec2& p : c.places) {
            EXPECT_GE(p.y, framed.position.y - IngameCamera::kPlacesBelowCentre * framed.halfHeight - 1e-4f) << c.what;
            EXPECT_LE(p.y, framed.position.y + IngameCamera::kPlacesAboveCentre * framed.halfHeight + 1e-4f) << c.what;
        }
    }
}

// Mountains stand far behind a level: from the overview they stand where the level put them, and
// a camera close over Cannon Range's floor, as a run after its launch sees it, shows sky at the
// top of the picture rather than the inside of a mountain.
TEST_F(IngameCameraTest, ACloseCameraSeesSkyOverTheMountainsAndTheOverviewSeesThemAsPlaced) {
    play("Cannon Range");
    auto& renderer = engine.emplaceSystem<wd::Renderer>();
    ASSERT_TRUE(renderer.createOffscreen(320, 180));
    const Level& level = *gc->currentLevel;
    wd::GameObject* mountain = wd::GameObject::find("Decor0_mountain");
    ASSERT_NE(mountain, nullptr);
    // Read before the camera exists, so it is the level's own placement that the overview is
    // compared with.
    const wd::Vec3 placed = mountain->transform().position();
    makeCamera(wd::Vec3(level.mapViewCamPos.x, level.mapViewCamPos.y, -10), level.mapViewCamSize * Level::kOverviewZoomOut,
               false);
    EXPECT_LT(glm::length(mountain->transform().position() - placed), 1e-3f);
    EXPECT_NEAR(mountain->transform().localScale().x, 1, 1e-4f);

    view()->transform().setPosition({100, 8, -10});
    view()->orthographicSize = 9;
    driver.step(2);
    const wd::Picture picture = renderer.readPixels();
    const wd::Color rock = wd::Color::bytes(104, 120, 150);
    int rockPixels = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const wd::Color c = picture.at(x, y);
            // A pixel counts as rock when its three channel differences add up to less than 0.02,
            // so slight rounding of the colour still matches.
            rockPixels += std::abs(c.r - rock.r) + std::abs(c.g - rock.g) + std::abs(c.b - rock.b) < 0.02f;
        }
    // Allows up to a tenth of the top 20 rows to match the rock colour: at 320 pixels wide, fewer
    // than 640 of 6400.
    EXPECT_LT(rockPixels, picture.width() * 20 / 10) << "the top rows show the sky";
}
