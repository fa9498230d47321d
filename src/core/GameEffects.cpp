/*
 * Builds short visual effects entirely in code, with no asset files. instantiate() looks a name up
 * in a fixed table, creates an empty object under the parent and passes it to that entry's
 * builder. The builders hang child objects on it, nearly all of them one-shot particle systems
 * that start from burst() and then get their own colours, speeds and sizes. Larger effects, such
 * as explosions, are made by running several builders on the same object. Little outlives a call:
 * the table, the names already reported as unknown, and two small images shared while something
 * still uses them.
 */
#include "core/GameEffects.h"

#include "core/BloodSpatterSurface.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/render/Image.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Picture.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>

using wd::Color;
using wd::FloatRange;
using wd::GameObject;
using wd::ParticleSystem;

namespace {

// Effects draw above the level and the doll.
constexpr int kEffectLayer = 1;

// Common start of each particle builder. The system gets its own child object, so one effect can
// carry several systems with different settings. With a continuous rate of 0, particles come only
// from the burst at time 0; the caller then overrides whatever it needs.
ParticleSystem* burst(GameObject& effect, const std::string& name, int count, float duration = 0.1f) {
    GameObject* o = GameObject::create(name, &effect.transform());
    auto* ps = o->addComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = duration;
    ps->rateOverTime = 0;
    ps->bursts = {{0, count}};
    ps->sortingLayer = kEffectLayer;
    // Leaves room above the burst itself: 14 particles give a limit of 44.
    ps->maxParticles = count * 2 + 16;
    return ps;
}

// A small opaque square, for chips of brick, wood and metal.
std::shared_ptr<wd::Image> chip() {
    // The weak pointer shares the image without keeping it alive. Once the last user lets go,
    // lock() returns null and the next call draws it again.
    static std::weak_ptr<wd::Image> cached;
    auto image = cached.lock();
    if (!image) {
        image = wd::Image::fromPicture(wd::Picture(6, 6, Color::white()));
        cached = image;
    }
    return image;
}

// A gear: a toothed ring.
std::shared_ptr<wd::Image> gear() {
    // Cached in the same way as the chip, so the pixel loop runs only when no gear image is alive.
    static std::weak_ptr<wd::Image> cached;
    auto image = cached.lock();
    if (image) return image;
    const int n = 24;
    wd::Picture p(n, n, Color::clear());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measures from the pixel's centre to the middle of the picture, hence the half:
            // column 0 lies at -11.5 and column 23 at 11.5, which keeps the gear symmetric.
            const float dx = float(x) + 0.5f - n / 2.0f, dy = float(y) + 0.5f - n / 2.0f;
            const float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
            // The cosine of eight times the angle is positive on eight separate arcs of 22.5
            // degrees. There the edge reaches 11.5 pixels, and between them 9, which makes eight
            // teeth.
            const float outer = (std::cos(a * 8) > 0 ? 11.5f : 9.0f);
            // Pixels nearer than 3.5 to the centre stay clear and form the axle hole.
            if (r <= outer && r >= 3.5f) p.set(x, y, Color::white());
        }
    image = wd::Image::fromPicture(p);
    cached = image;
    return image;
}

// Makes one splat outline from 20 points around a flattened circle, its radius varied by two
// waves. Whole-number wave counts make the outline meet itself after a full turn. The waves add at
// most 0.32, so the radius stays between about 0.012 and 0.024 and the outline cannot cross
// itself.
void blob(GameObject& splat, int lobes, float seed) {
    std::vector<wd::Vec2> points;
    const int n = 20;
    for (int i = 0; i < n; ++i) {
        const float a = float(i) * 2 * wd::kPi / float(n);
        const float r = 0.018f * (1 + 0.22f * std::sin(a * float(lobes) + seed) + 0.1f * std::cos(a * 3 + seed * 2));
        points.push_back(wd::Vec2(std::cos(a) * r * 1.4f, std::sin(a) * r * 0.8f));
    }
    GameObject* look = GameObject::create("Look", &splat.transform());
    auto* s = look->addComponent<wd::SpriteRenderer>();
    s->setShape(wd::ShapeStyle::polygon(points));
    s->sortingOrder = 0;
}

// Three outlines that differ in lobe count and seed. Each is held as a function, so the shape is
// built on whatever object is passed in later.
std::vector<BloodSpatterSurface::SplatTemplate> splatTemplates() {
    return {{10, [](GameObject& g) { blob(g, 5, 0.3f); }}, {10, [](GameObject& g) { blob(g, 7, 1.7f); }}, {10, [](GameObject& g) {
                                                                                                               blob(g, 4, 2.9f);
                                                                                                           }}};
}

// Used for both a hit and a stump; the table passes a wide angle of 70 with 14 drops for the
// first, and 25 with 3 drops for the second. Unlike the other particle builders, it leaves the
// emitter shape at the system's default and sets only its angle.
void blood(GameObject& effect, int count, float speedMin, float speedMax, float angle) {
    auto* ps = burst(effect, "Blood", count);
    ps->startColor = Color::bytes(150, 8, 16);
    ps->startColorMax = Color::bytes(205, 24, 30);
    ps->startSpeed = FloatRange(speedMin, speedMax);
    ps->startSize = FloatRange(0.1f, 0.24f);
    ps->startLifetime = FloatRange(0.7f, 1.3f);
    ps->gravityModifier = 2;
    ps->shapeAngle = angle;
    ps->collisionEnabled = true;
    ps->colorOverLifetime = true;
    ps->colorAtEnd = Color(0.7f, 0.7f, 0.7f, 0.4f);
    // The surface component goes on the particle system's own object, not on the effect's root.
    auto* surface = ps->gameObject().addComponent<BloodSpatterSurface>();
    surface->spatter = splatTemplates();
}

void dust(GameObject& effect) {
    auto* ps = burst(effect, "Dust", 14);
    ps->shape = ParticleSystem::Shape::Circle;
    ps->shapeRadius = 0.4f;
    ps->startColor = Color::bytes(170, 150, 120, 200);
    ps->startColorMax = Color::bytes(205, 190, 160, 180);
    ps->startSpeed = FloatRange(0.5f, 2.2f);
    ps->startSize = FloatRange(0.35f, 0.8f);
    ps->startLifetime = FloatRange(0.8f, 1.6f);
    ps->gravityModifier = -0.04f;
    ps->colorOverLifetime = true;
    ps->sizeAtEnd = 2.2f;
}

// Flying debris for gears, bricks, splinters, pumpkin and rocks; only name, count, colours, image
// and size differ. Sizes spread 40 percent either side of the given one, so 0.5 yields 0.3 to 0.7.
void chips(GameObject& effect, const std::string& name, int count, Color a, Color b, std::shared_ptr<wd::Image> image,
           float size = 0.25f) {
    auto* ps = burst(effect, name, count);
    ps->shape = ParticleSystem::Shape::Point;
    ps->image = std::move(image);
    ps->startColor = a;
    ps->startColorMax = b;
    ps->startSpeed = FloatRange(4, 10);
    ps->startSize = FloatRange(size * 0.6f, size * 1.4f);
    ps->startLifetime = FloatRange(0.7f, 1.0f);
    ps->gravityModifier = 2;
}

void sparks(GameObject& effect, int count = 24) {
    auto* ps = burst(effect, "Sparks", count);
    ps->shape = ParticleSystem::Shape::Point;
    ps->startColor = Color::bytes(255, 240, 160);
    ps->startColorMax = Color::bytes(255, 170, 60);
    ps->startSpeed = FloatRange(6, 15);
    ps->startSize = FloatRange(0.06f, 0.16f);
    ps->startLifetime = FloatRange(0.25f, 0.6f);
    ps->gravityModifier = 1.5f;
    ps->colorOverLifetime = true;
}

void smoke(GameObject& effect, int count, float size) {
    auto* ps = burst(effect, "Smoke", count, 0.6f);
    // Replaces the single burst with two, at the start and 0.3 seconds later. Subtracting the
    // first half keeps odd counts whole: 15 would give 7 and 8. The longer duration of 0.6 passed
    // above is needed because the default 0.1 would be over before the second burst.
    ps->bursts = {{0, count / 2}, {0.3f, count - count / 2}};
    ps->shape = ParticleSystem::Shape::Circle;
    ps->shapeRadius = size * 0.5f;
    ps->startColor = Color::bytes(70, 66, 64, 190);
    ps->startColorMax = Color::bytes(120, 114, 110, 160);
    ps->startSpeed = FloatRange(0.5f, 2.0f);
    ps->startSize = FloatRange(size * 0.8f, size * 1.6f);
    ps->startLifetime = FloatRange(1.5f, 3.0f);
    ps->gravityModifier = -0.12f;
    ps->colorOverLifetime = true;
    ps->sizeAtEnd = 2.5f;
    // Puts smoke behind the fire, which uses order 1 in the same layer.
    ps->sortingOrder = -1;
}

// Both speed and particle size scale with the size argument: 1.6 gives speeds of 1.28 to 7.2 and
// sizes of 0.8 to 1.76. The end colour has zero alpha, so the flames fade out completely.
void fireball(GameObject& effect, float size, int count, Color hot, Color warm) {
    auto* ps = burst(effect, "Fire", count);
    ps->shape = ParticleSystem::Shape::Point;
    ps->startColor = hot;
    ps->startColorMax = warm;
    ps->startSpeed = FloatRange(size * 0.8f, size * 4.5f);
    ps->startSize = FloatRange(size * 0.5f, size * 1.1f);
    ps->startLifetime = FloatRange(0.35f, 0.8f);
    ps->gravityModifier = -0.1f;
    ps->colorOverLifetime = true;
    ps->colorAtEnd = Color(0.8f, 0.3f, 0.1f, 0.0f);
    ps->sizeAtEnd = 1.8f;
    ps->sortingOrder = 1;
}

// Size scales only the smoke and the fire. The particle counts and the sparks are the same for a
// small and a large explosion.
void explosion(GameObject& effect, float size) {
    smoke(effect, 16, size);
    fireball(effect, size, 40, Color::bytes(255, 236, 140), Color::bytes(255, 120, 30));
    sparks(effect, 30);
}

void lightning(GameObject& effect) {
    // A jagged bolt from 30 units up down to the effect's point, and a flash where it lands.
    GameObject* bolt = GameObject::create("Bolt", &effect.transform());
    auto* line = bolt->addComponent<wd::LineRenderer>();
    // The fixed seed gives each bolt the same zigzag.
    wd::RandomSource zigzag(0x7b017);
    const int steps = 14;
    for (int i = 0; i <= steps; ++i) {
        const float y = -30.0f * float(i) / float(steps);
        // The first and last points are pinned to x = 0, so the line starts at the effect's origin
        // and ends exactly where the flash is placed. Those between shift sideways by up to 1.6.
        const float x = (i == 0 || i == steps) ? 0.0f : zigzag.range(-1.6f, 1.6f);
        line->points.push_back(wd::Vec3(x, y, 0));
    }
    // The points are relative to the bolt object, so the line follows the effect's position.
    line->useWorldSpace = false;
    line->width = 0.35f;
    line->color = Color::bytes(235, 240, 255);
    line->sortingLayer = kEffectLayer;
    line->sortingOrder = 2;
    auto* flash = burst(effect, "Flash", 30);
    // Matches the last point of the line; changing the bolt's length means changing this too.
    flash->transform().setLocalPosition(wd::Vec3(0, -30, 0));
    flash->shape = ParticleSystem::Shape::Point;
    flash->startColor = Color::bytes(220, 230, 255);
    flash->startColorMax = Color::bytes(150, 180, 255);
    flash->startSpeed = FloatRange(3, 12);
    flash->startSize = FloatRange(0.2f, 0.6f);
    flash->startLifetime = FloatRange(0.2f, 0.6f);
    flash->colorOverLifetime = true;
}

void star(GameObject& effect, int count) {
    auto* ps = burst(effect, "Stars", count);
    ps->shape = ParticleSystem::Shape::Point;
    ps->startColor = Color::bytes(255, 226, 90);
    ps->startColorMax = Color::bytes(255, 250, 200);
    ps->startSpeed = FloatRange(2, 6);
    ps->startSize = FloatRange(0.15f, 0.35f);
    ps->startLifetime = FloatRange(0.3f, 0.7f);
    ps->colorOverLifetime = true;
    ps->sizeAtEnd = 0.3f;
}

using Builder = std::function<void(GameObject&)>;

// Built on the first call and then kept. Returning a reference to the one table matters, because
// instantiate() compares iterators obtained from separate calls.
const std::map<std::string, Builder>& builders() {
    static const std::map<std::string, Builder> table = {
        {"Blood", [](GameObject& e) { blood(e, 14, 2, 8, 70); }},
        {"BloodTear", [](GameObject& e) { blood(e, 3, 4, 8, 25); }},
        {"dust", [](GameObject& e) { dust(e); }},
        {"gears",
         [](GameObject& e) { chips(e, "Gears", 8, Color::bytes(90, 96, 104), Color::bytes(150, 156, 166), gear(), 0.5f); }},
        {"sparks", [](GameObject& e) { sparks(e); }},
        {"smoke", [](GameObject& e) { smoke(e, 14, 1.0f); }},
        {"bricks",
         [](GameObject& e) { chips(e, "Bricks", 14, Color::bytes(150, 64, 44), Color::bytes(190, 96, 70), chip(), 0.35f); }},
        {"splinters",
         [](GameObject& e) { chips(e, "Splinters", 14, Color::bytes(150, 106, 60), Color::bytes(200, 150, 90), chip(), 0.22f); }},
        {"explosion", [](GameObject& e) { explosion(e, 1.6f); }},
        {"explosion_small", [](GameObject& e) { explosion(e, 0.8f); }},
        {"explosion_star",
         [](GameObject& e) {
             // Each builder adds its own child, so the parts run side by side, not one after
             // another.
             explosion(e, 0.8f);
             star(e, 20);
         }},
        {"pumpkin",
         [](GameObject& e) {
             explosion(e, 1.4f);
             chips(e, "Pumpkin", 16, Color::bytes(230, 120, 20), Color::bytes(255, 160, 40), chip(), 0.4f);
         }},
        {"meteor",
         [](GameObject& e) {
             fireball(e, 1.0f, 24, Color::bytes(255, 210, 120), Color::bytes(255, 90, 30));
             chips(e, "Rocks", 10, Color::bytes(80, 70, 64), Color::bytes(120, 104, 92), chip(), 0.3f);
             dust(e);
         }},
        {"lightning", [](GameObject& e) { lightning(e); }},
        {"star", [](GameObject& e) { star(e, 24); }},
    };
    return table;
}

} // namespace

GameObject* GameEffects::instantiate(const std::string& name, wd::Transform* parent) {
    auto it = builders().find(name);
    if (it == builders().end()) {
        static std::set<std::string> reported;
        // insert() tells whether the name was new, which limits the warning to the first request.
        if (reported.insert(name).second) wd::Log::warning("No effect named \"" + name + "\"; it is not shown");
        return nullptr;
    }
    GameObject* effect = GameObject::create(name, parent);
    it->second(*effect);
    return effect;
}

// Lets a caller test a name without causing the warning that instantiate() logs.
bool GameEffects::has(const std::string& name) { return builders().count(name) > 0; }

// Compares names directly, so a further blood effect must be added here as well as to the table.
bool GameEffects::isBlood(const std::string& name) { return name == "Blood" || name == "BloodTear"; }

// The names come out in the map's sorted order, capitals first: "Blood" and "BloodTear" come
// before "bricks".
std::vector<std::string> GameEffects::names() {
    std::vector<std::string> out;
    for (auto& [name, builder] : builders()) out.push_back(name);
    return out;
}
