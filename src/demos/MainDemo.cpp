/*
 * Builds a demo scene in two halves: a world of shapes, a posed doll, particles and a trail, then
 * an interface of panels and controls over it. Motion comes from small components and the
 * animator, while the controls act through callbacks attached during the build. The halves share
 * no pointers: the launch button and the rate slider look up the emitter by its object name
 * "Blood" each time they are used, so that name must stay the same in both. State the callbacks
 * need after the build has returned is held in shared pointers they capture.
 */
#include "demos/MainDemo.h"

#include "demos/DemoRegistry.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/GradientBackground.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PoseAnimator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

#include <cmath>
#include <cstdlib>
#include <string>

using namespace wd;

namespace {

// A non-empty WRECKDOLL_ASSETS in the environment wins over the directory built into the program;
// set to "/data", it turns "ui/coin.png" into "/data/ui/coin.png". An empty variable counts as
// unset.
std::string assetPath(const std::string& relative) {
    if (const char* env = std::getenv("WRECKDOLL_ASSETS"); env && *env) return std::string(env) + "/" + relative;
    return std::string(WRECKDOLL_ASSET_DIR) + "/" + relative;
}

// Turns its object about the view axis.
class Spinner : public Component {
public:
    float degreesPerSecond = 180;
    // The frame time makes the speed independent of the frame rate: at 180 a full turn takes 2
    // seconds, at the saw's 240 it takes 1.5. A positive speed lowers the angle.
    void update() override { transform().setLocalAngleZ(transform().localAngleZ() - degreesPerSecond * Time::deltaTime()); }
};

// Flies its object around an ellipse (the trail shows the path).
class Orbiter : public Component {
public:
    // The radius holds the half-axes of the ellipse, so the path is twice as wide and high as
    // these values.
    Vec2 centre{0, 0}, radius{3, 1};
    // Radians per second: a lap takes 2π / 1.6, about 3.9 seconds.
    float speed = 1.6f;
    void update() override {
        phase_ += speed * Time::deltaTime();
        transform().setPosition(Vec3(centre + Vec2(std::cos(phase_) * radius.x, std::sin(phase_) * radius.y), 0));
    }

private:
    float phase_ = 0;
};

// Makes one object with one sprite. The position is local to the parent, or the world position
// when the parent is null. Polygon callers pass a size of 1 because their points already hold the
// dimensions. The renderer is returned so that callers can adjust it or hang further shapes under
// its transform.
SpriteRenderer* shape(const std::string& name, Transform* parent, ShapeStyle style, Vec2 size, Color color, Vec2 pos, int order,
                      float angle = 0) {
    GameObject* o = GameObject::create(name, parent);
    o->transform().setLocalPosition(Vec3(pos, 0));
    o->transform().setLocalAngleZ(angle);
    auto* s = o->addComponent<SpriteRenderer>();
    s->setShape(std::move(style));
    s->setSize(size);
    s->color = color;
    s->sortingOrder = order;
    return s;
}

// Places everything at z 0, so what covers what is decided by the sorting orders: hills at -50 and
// -49, ground and grass at -10 and -9, splats at -8, then the ramp, saw, doll, coins, blood and
// trail above 0 or at it.
void buildWorld() {
    GameObject* camObject = GameObject::create("Main Camera");
    camObject->setTag("MainCamera");
    camObject->transform().setPosition(Vec3(2.2f, 1.5f, -10)); // the panel covers the right
    Camera* cam = camObject->addComponent<Camera>();
    cam->orthographicSize = 6;
    auto* sky = GameObject::create("Sky")->addComponent<GradientBackground>();
    sky->top = Color::bytes(38, 70, 128);
    sky->bottom = Color::bytes(248, 186, 120);

    // Far hills and the ground.
    Color hill = Color::bytes(74, 92, 120);
    // Both hills reach up to y 0.5 (-2.5 + 3 and -3 + 3.5); their lower parts disappear behind the
    // ground, whose top is at -2.
    shape("Hill", nullptr, ShapeStyle::ellipse(), Vec2(14, 6), hill, Vec2(-8, -2.5f), -50);
    shape("Hill", nullptr, ShapeStyle::ellipse(), Vec2(18, 7), hill.withAlpha(0.85f), Vec2(7, -3), -49);
    ShapeStyle groundStyle = ShapeStyle::rect();
    groundStyle.withGradient(GradientDirection::Vertical, Color::bytes(40, 44, 40), Color::bytes(86, 104, 70));
    shape("Ground", nullptr, groundStyle, Vec2(40, 4), Color::white(), Vec2(0, -4), -10);
    // Spans y -2.2 to -1.9 and so covers the ground's upper edge at -2.
    shape("Grass", nullptr, ShapeStyle::roundedRect(0.1f), Vec2(40, 0.3f), Color::bytes(118, 160, 80), Vec2(0, -2.05f), -9);

    // A ramp and a spinning saw.
    shape("Ramp", nullptr, ShapeStyle::polygon({{-3, -2}, {3, -2}, {3, 0.4f}}).withOutline(0.08f, Color::bytes(60, 40, 24)),
          Vec2(1), Color::bytes(168, 116, 62), Vec2(-8.5f, 0), 0);
    // The parent carries the spinner and no sprite of its own; teeth, disc and hub are its
    // children and turn with it.
    GameObject* saw = GameObject::create("Saw");
    saw->transform().setPosition(Vec3(4.6f, 0.2f, 0));
    saw->addComponent<Spinner>()->degreesPerSecond = 240;
    std::vector<Vec2> teeth;
    // 32 points at steps of π/16 (11.25 degrees) make one full circle without repeating the first
    // point. Even points lie at radius 1.35 and odd ones at 1.05, which gives 16 teeth.
    for (int i = 0; i < 32; ++i) {
        float a = float(i) * kPi / 16.0f;
        float r = (i % 2 == 0) ? 1.35f : 1.05f;
        teeth.push_back(Vec2(std::cos(a), std::sin(a)) * r);
    }
    shape("Teeth", &saw->transform(), ShapeStyle::polygon(teeth), Vec2(1), Color::bytes(190, 196, 204), Vec2(0), 5);
    // With a radius of 0.9 the disc stays inside the 1.05 of the notches, so the teeth stand out
    // all round.
    shape("Disc", &saw->transform(), ShapeStyle::ellipse().withOutline(0.08f, Color::bytes(90, 96, 104)), Vec2(1.8f),
          Color::bytes(150, 156, 166), Vec2(0), 6);
    shape("Hub", &saw->transform(), ShapeStyle::ellipse(), Vec2(0.45f), Color::bytes(60, 64, 72), Vec2(0), 7);
    // Has no parent, so it stands still while the saw turns. It reaches from y 0.3, behind the
    // hub, down to -2.1, just below the ground's top.
    shape("Arm", nullptr, ShapeStyle::roundedRect(0.1f), Vec2(0.35f, 2.4f), Color::bytes(70, 74, 82), Vec2(4.6f, -0.9f), 4);

    // The doll, posed by its animator.
    GameObject* doll = GameObject::create("Doll");
    doll->transform().setPosition(Vec3(-1.5f, -0.2f, 0));
    Color skin = Color::bytes(250, 214, 170), shirt = Color::bytes(226, 74, 74), pants = Color::bytes(52, 78, 140);
    Color line = Color::bytes(40, 30, 30);
    // Returns the limb's transform so the next limb can be hung from it. The position given is
    // that of the joint: an arm 0.9 long reaches 0.81 below it, and the hand's joint at -0.75 lies
    // just inside that end, leaving no gap at the elbow.
    auto limb = [&](const std::string& name, Transform* parent, Vec2 pos, Vec2 size, Color c, int order) {
        auto* s = shape(name, parent, ShapeStyle::capsule().withOutline(0.05f, line), size, c, pos, order);
        s->setPivot(Vec2(0.5f, 0.9f)); // limbs hang from their joint
        return &s->transform();
    };
    // The names and nesting from here on form the paths the animation uses, such as
    // "Hip/Chest/RightArm"; renaming or moving a part means changing the paths too. Left limbs
    // take orders 15 to 18, behind the hip (20) and chest (21), and right limbs 22 to 26, in front
    // of them.
    Transform* hip = &shape("Hip", &doll->transform(), ShapeStyle::roundedRect(0.15f).withOutline(0.05f, line), Vec2(0.8f, 0.45f),
                            pants, Vec2(0), 20)
                          ->transform();
    Transform* chest =
        &shape("Chest", hip, ShapeStyle::roundedRect(0.22f).withOutline(0.05f, line), Vec2(0.9f, 1.2f), shirt, Vec2(0, 0.8f), 21)
             ->transform();
    shape("Head", chest, ShapeStyle::ellipse().withOutline(0.05f, line), Vec2(0.75f, 0.8f), skin, Vec2(0, 1.05f), 24);
    Transform* arm = limb("RightArm", chest, Vec2(0.35f, 0.45f), Vec2(0.28f, 0.9f), shirt, 25);
    limb("RightHand", arm, Vec2(0, -0.75f), Vec2(0.24f, 0.7f), skin, 26);
    Transform* leftArm = limb("LeftArm", chest, Vec2(-0.35f, 0.45f), Vec2(0.28f, 0.9f), shirt, 18);
    limb("LeftHand", leftArm, Vec2(0, -0.75f), Vec2(0.24f, 0.7f), skin, 17);
    Transform* leg = limb("RightLeg", hip, Vec2(0.2f, -0.1f), Vec2(0.32f, 1.0f), pants, 22);
    limb("RightKnee", leg, Vec2(0, -0.85f), Vec2(0.28f, 0.95f), pants, 23);
    Transform* leftLeg = limb("LeftLeg", hip, Vec2(-0.2f, -0.1f), Vec2(0.32f, 1.0f), pants, 16);
    limb("LeftKnee", leftLeg, Vec2(0, -0.85f), Vec2(0.28f, 0.95f), pants, 15);
    auto* anim = doll->addComponent<PoseAnimator>();
    std::string error;
    // The first and last keys hold the same angles, so the loop closes without a jump. Only the
    // arms move between keys; the legs keep 8 and -8 degrees throughout.
    anim->loadJson(R"({"states": {
        "Wave": {"loop": true, "keys": [
          {"t": 0,   "targets": {"Hip/Chest/RightArm": {"rot": 150}, "Hip/Chest/RightArm/RightHand": {"rot": 20},
                                 "Hip/Chest/LeftArm": {"rot": -15}, "Hip/RightLeg": {"rot": 8}, "Hip/LeftLeg": {"rot": -8}}},
          {"t": 0.5, "targets": {"Hip/Chest/RightArm": {"rot": 120}, "Hip/Chest/RightArm/RightHand": {"rot": -25},
                                 "Hip/Chest/LeftArm": {"rot": -5}, "Hip/RightLeg": {"rot": 8}, "Hip/LeftLeg": {"rot": -8}}},
          {"t": 1,   "targets": {"Hip/Chest/RightArm": {"rot": 150}, "Hip/Chest/RightArm/RightHand": {"rot": 20},
                                 "Hip/Chest/LeftArm": {"rot": -15}, "Hip/RightLeg": {"rot": 8}, "Hip/LeftLeg": {"rot": -8}}}]}}})",
                   &error);
    anim->play("Wave");

    // Coins: a picture sprite, and a mirrored one.
    auto coinImage = Image::load(assetPath("ui/coin.png"), &error);
    // A missing picture does not stop the demo: the coins below become plain ellipses.
    if (!coinImage) Log::warning("Demo: " + error);
    for (int i = 0; i < 3; ++i) {
        GameObject* coin = GameObject::create("Coin");
        // Gives x 1.5, 2.6 and 3.7, with the middle coin 0.4 higher; that one is also the mirrored
        // coin.
        coin->transform().setPosition(Vec3(1.5f + float(i) * 1.1f, 2.6f + (i % 2) * 0.4f, 0));
        auto* s = coin->addComponent<SpriteRenderer>();
        if (coinImage) s->setImage(coinImage, 80);
        else s->setShape(ShapeStyle::ellipse());
        s->flipX = i == 1;
        s->sortingOrder = 30;
    }

    // Blood from the saw: particles that fall, collide with the ground and leave splats.
    GameObject* bloodObject = GameObject::create("Blood");
    // Lies about 1.08 from the saw's centre, up and to the left, which is at the edge of the
    // teeth.
    bloodObject->transform().setPosition(Vec3(3.7f, 0.8f, 0));
    bloodObject->transform().setLocalAngleZ(35);
    auto* blood = bloodObject->addComponent<ParticleSystem>();
    blood->startColor = Color::bytes(170, 10, 20);
    blood->startColorMax = Color::bytes(220, 30, 30);
    blood->startSpeed = FloatRange(4, 8);
    blood->startSize = FloatRange(0.12f, 0.3f);
    blood->startLifetime = FloatRange(1.2f, 2.0f);
    blood->gravityModifier = 1.0f;
    blood->rateOverTime = 60;
    blood->shapeAngle = 35;
    blood->colorOverLifetime = true;
    // Zero alpha at the end lets a drop fade out instead of vanishing at once.
    blood->colorAtEnd = Color(0.6f, 0.6f, 0.6f, 0.0f);
    blood->collisionEnabled = true;
    // A point and an upward normal: the plane lies within the grass strip, slightly above the
    // ground's top at -2.
    blood->collisionPlanes.push_back({Vec2(0, -1.95f), Vec2(0, 1)});
    blood->sortingOrder = 40;
    // A fixed seed starts the emitter from the same random sequence on each build.
    blood->seed(7);
    // The count lives on the heap because the handler runs long after this function has returned.
    auto splats = std::make_shared<int>(0);
    blood->onParticleCollision.add([splats](const ParticleCollisionEvent& e) {
        // Caps the objects made by the spray, as each splat stays in the scene: after 60 hits
        // further drops leave no mark.
        if (*splats >= 60) return;
        ++*splats;
        // Made without a parent, so the splat stays where the drop hit and does not follow the
        // emitter. Order -8 puts it just above the grass.
        auto* s = shape("Splat", nullptr, ShapeStyle::ellipse(), Vec2(0.5f, 0.12f), Color::bytes(140, 8, 16, 230),
                        Vec2(e.intersection.x, e.intersection.y), -8);
        (void)s;
    });

    // A spark with a trail.
    GameObject* spark = GameObject::create("Spark");
    auto* orbit = spark->addComponent<Orbiter>();
    // With the radius below, the path covers x -6 to 2 and y 2.4 to 4.8, above the doll.
    orbit->centre = Vec2(-2, 3.6f);
    orbit->radius = Vec2(4, 1.2f);
    // One order above the trail, so the glow covers the trail's start.
    shape("Glow", &spark->transform(), ShapeStyle::ellipse(), Vec2(0.35f), Color::bytes(255, 236, 150), Vec2(0), 51);
    auto* trail = spark->addComponent<TrailRenderer>();
    trail->time = 0.6f;
    trail->startWidth = 0.25f;
    trail->startColor = Color::bytes(255, 210, 90, 220);
    trail->endColor = Color::bytes(255, 120, 40, 0);
    trail->sortingOrder = 50;

    // A rope line to the saw arm.
    auto* rope = GameObject::create("Rope")->addComponent<LineRenderer>();
    // The last point is the saw's centre; order 3 hides that end behind the arm (4) and the saw (5
    // to 7).
    rope->points = {Vec3(1.0f, 7.6f, 0), Vec3(3.2f, 4.6f, 0), Vec3(4.6f, 0.2f, 0)};
    rope->width = 0.06f;
    rope->color = Color::bytes(60, 50, 40);
    rope->sortingOrder = 3;
}

// Hangs two anchored groups under one root: the score at the top-left and the control panel on the
// right. Positions are local to the parent widget, with y growing upwards, and the panel's rows
// are placed by hand from y 270 down to -212.
void buildInterface() {
    const Theme& th = Theme::current();
    UIRoot* root = UIRoot::create();
    Transform* r = &root->transform();

    // HUD: the score at the top-left with colour tags.
    GameObject* hud = GameObject::create("Hud", r);
    hud->addComponent<UIAnchor>()->side = UIAnchor::Side::TopLeft;
    auto* hudPanel = UIBuilder::panel(&hud->transform(), "ScorePanel", Vec2(300, 78));
    // With the pivot at the top-left corner, the position (20, -20) is the margin to the screen's
    // corner. The labels inside count from that corner too: x 150 is the middle of the 300 width.
    hudPanel->pivot = Vec2(0, 1);
    hudPanel->transform().setLocalPosition(Vec3(20, -20, 0));
    // A six-digit colour in brackets applies to the text after it until [-] ends it.
    Label* score = UIBuilder::label(&hudPanel->transform(), "Score", "Score: [F5A623]12.345[-]", th.headingSize);
    score->fontStyle = FontStyle::Bold;
    score->effect = TextEffect::Shadow;
    score->transform().setLocalPosition(Vec3(150, -28, 0));
    Label* best = UIBuilder::label(&hudPanel->transform(), "Best", "[96A0B6]Best[-] 48.210", th.smallSize);
    best->transform().setLocalPosition(Vec3(150, -58, 0));

    // The panel on the right.
    GameObject* side = GameObject::create("Side", r);
    auto* anchor = side->addComponent<UIAnchor>();
    anchor->side = UIAnchor::Side::Right;
    // The panel is 360 wide, so a centre 200 from the right edge leaves a margin of 20.
    anchor->offset = Vec2(-200, 0);
    UISprite* panel = UIBuilder::panel(&side->transform(), "Panel", Vec2(360, 620));
    Transform* p = &panel->transform();
    Label* title = UIBuilder::label(p, "Title", "[F5A623]Wreck[-]doll", th.titleSize);
    title->fontStyle = FontStyle::Bold;
    title->effect = TextEffect::Shadow;
    title->transform().setLocalPosition(Vec3(0, 270, 0));
    Label* sub = UIBuilder::label(p, "Subtitle", "Presentation demo", th.smallSize, th.mutedText);
    sub->transform().setLocalPosition(Vec3(0, 232, 0));

    Button* button = UIBuilder::button(p, "LaunchButton", "LAUNCH", Vec2(300, th.buttonHeight));
    button->transform().setLocalPosition(Vec3(0, 170, 0));
    Label* clicks = UIBuilder::label(p, "Clicks", "Launches: 0", th.smallSize, th.mutedText);
    clicks->transform().setLocalPosition(Vec3(0, 128, 0));
    // Shared with the click handler, which keeps counting after this function has returned.
    auto count = std::make_shared<int>(0);
    button->clicked.add([count, clicks] {
        ++*count;
        clicks->setText("Launches: [F5A623]" + std::to_string(*count) + "[-]");
        // Looked up at each click; without the emitter the click is still counted. The burst of 80
        // comes on top of the steady flow.
        if (GameObject* blood = GameObject::find("Blood"))
            if (auto* ps = blood->getComponent<ParticleSystem>()) ps->emit(80);
    });

    Label* rateLabel = UIBuilder::label(p, "RateLabel", "Blood rate", th.smallSize);
    // Pivoted at its left edge so that x -150 lines the text up with the left end of the 300-wide
    // slider.
    rateLabel->pivot = Vec2(0, 0.5f);
    rateLabel->transform().setLocalPosition(Vec3(-150, 88, 0));
    Slider* slider = UIBuilder::slider(p, "RateSlider", 300);
    slider->transform().setLocalPosition(Vec3(0, 58, 0));
    // Half of the 120 used in the handler is 60, the rate the emitter was built with, so the
    // slider starts out matching the flow.
    slider->setValue(0.5f);
    slider->onChange.add([](float v) {
        if (GameObject* blood = GameObject::find("Blood"))
            if (auto* ps = blood->getComponent<ParticleSystem>()) ps->rateOverTime = v * 120.0f;
    });

    Toggle* slow = UIBuilder::toggle(p, "SlowMotion", "Slow motion");
    // The toggle's width depends on its text and its position is that of its centre, so half the
    // width is added to bring its left edge to -150: a width of 160 would give x -70.
    slow->transform().setLocalPosition(Vec3(-150 + slow->getComponent<Widget>()->width() / 2, 12, 0));
    slow->onChange.add([](bool on) { Time::setTimeScale(on ? 0.3f : 1.0f); });

    InputField* name = UIBuilder::inputField(p, "NameInput", "Your name", 300);
    name->characterLimit = 16;
    name->transform().setLocalPosition(Vec3(0, -40, 0));
    Label* hello = UIBuilder::label(p, "Hello", "Type your name above", th.smallSize, th.mutedText);
    hello->transform().setLocalPosition(Vec3(0, -78, 0));
    // Clearing the field brings the prompt back rather than greeting an empty name.
    name->onChange.add(
        [hello](const std::string& v) { hello->setText(v.empty() ? "Type your name above" : "Hello, [F5A623]" + v + "[-]!"); });

    ProgressBar* progress = UIBuilder::progressBar(p, "Progress", 300);
    progress->transform().setLocalPosition(Vec3(0, -112, 0));
    progress->setValue(0.62f);

    ScrollView* list = UIBuilder::scrollView(p, "Levels", Vec2(300, 150));
    list->transform().setLocalPosition(Vec3(0, -212, 0));
    GameObject* content = list->content();
    // The list is 150 high, so its top edge is at 75; starting at 72 leaves 3 units above the
    // first row.
    content->transform().setLocalPosition(Vec3(0, 72, 0));
    auto* grid = content->addComponent<Grid>();
    grid->cellWidth = 300;
    // Rows are 40 high, which leaves a gap of 6. Ten of them take 460 units, about three times the
    // visible height, so there is something to scroll.
    grid->cellHeight = 46;
    grid->maxPerLine = 1;
    for (int i = 1; i <= 10; ++i) {
        UISprite* row = UIBuilder::panel(&content->transform(), "Level" + std::to_string(i), Vec2(284, 40));
        row->color = i % 2 ? th.secondary : th.track;
        row->raycastTarget = true;
        row->pivot = Vec2(0.5f, 1.0f); // cells hang from the grid's lines
        Label* l = UIBuilder::label(&row->transform(), "Name",
                                    "Level " + std::to_string(i) + "  [E37115]+" + std::to_string(i * 10) + "%[-]", th.smallSize);
        l->transform().setLocalPosition(Vec3(0, -20, 0));
    }
    // Comes after the loop because the grid can only lay out rows that already exist.
    grid->reposition();

    // A little pulse on the launch button's colour, to show tweens.
    auto* pulse = button->gameObject().addComponent<TweenColor>();
    pulse->from = th.primary;
    pulse->to = Color::bytes(255, 196, 90);
    pulse->duration = 0.9f;
    // Running back to the first colour avoids a jump at each repeat; there and back takes 1.8
    // seconds.
    pulse->style = Tween::Style::PingPong;
}

} // namespace

void buildMainDemo(DemoContext&) {
    buildWorld();
    buildInterface();
}
