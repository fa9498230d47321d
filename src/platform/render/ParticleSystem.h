#pragma once
#include "platform/base/Event.h"
#include "platform/base/Random.h"
#include "platform/render/Color.h"
#include "platform/render/Image.h"
#include "platform/render/Renderable.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace wd {

class GameObject;

struct FloatRange {
    float min = 1, max = 1;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {} // NOLINT: a single value is a range of one
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

// Where a particle met a surface.
struct ParticleCollisionEvent {
    Vec3 intersection{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec3 velocity{0, 0, 0};
    GameObject* other = nullptr; // what it hit, when the surface belongs to an object
};

// What a world query answers for a particle's step from `from` to `to`.
struct ParticleHit {
    Vec2 point;
    Vec2 normal;
    GameObject* other = nullptr;
};

// A CPU particle system: particles are emitted over time and in bursts from a point, circle or
// cone, fly under gravity, change colour and size over their life, and may collide with flat
// planes and with whatever the world query reports (the physics layer sets it), raising
// onParticleCollision for each hit. Simulated in game time (pause holds it).
class ParticleSystem : public Renderable {
public:
    enum class Shape { Point, Circle, Cone };
    enum class Space { World, Local };
    struct Burst {
        float time = 0;
        int count = 10;
    };
    struct Plane {
        Vec2 point{0, 0};
        Vec2 normal{0, 1};
    };
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
    };

    // Main settings.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    FloatRange startLifetime{1.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{0.2f};
    Color startColor = Color::white();
    std::optional<Color> startColorMax; // colours drawn between startColor and this
    float gravityModifier = 0.0f;
    Space simulationSpace = Space::World;
    int maxParticles = 1000;
    // Emission.
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
    // Shape: directions spread around the object's up axis (cone angle in degrees, full width).
    Shape shape = Shape::Cone;
    float shapeAngle = 25.0f;
    float shapeRadius = 0.0f;
    // Over the lifetime.
    bool colorOverLifetime = false;
    Color colorAtStart = Color::white();
    Color colorAtEnd = Color::white().withAlpha(0);
    float sizeAtStart = 1.0f; // multipliers of the start size
    float sizeAtEnd = 1.0f;
    // Collisions.
    bool collisionEnabled = false;
    std::vector<Plane> collisionPlanes;
    float bounce = 0.0f;       // kept share of the normal speed
    float lifetimeLoss = 1.0f; // share of its life a particle loses per hit (1: it dies)
    bool sendCollisionMessages = true;
    Event<const ParticleCollisionEvent&> onParticleCollision;

    // The picture of one particle (a soft white disc when none is set).
    std::shared_ptr<Image> image;

    // Queried by colliding particles: the first surface on the segment, if any (set by physics).
    using WorldQuery = std::function<std::optional<ParticleHit>(Vec2 from, Vec2 to)>;
    static void setWorldQuery(WorldQuery query);
    static Vec2 gravity; // world units per second squared

    void play();
    void stop(bool clearParticles = false);
    void clear() { particles_.clear(); }
    void emit(int count);
    bool isPlaying() const { return playing_; }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    void seed(uint64_t seed) { random_.reseed(seed); }
    // Advances the simulation (the frame does this with the game's frame time).
    void simulate(float dt);

    void awake() override;
    void update() override;
    void draw(DrawContext& context) override;

private:
    void spawn();
    std::optional<ParticleHit> collide(Vec2 from, Vec2 to) const;

    std::vector<Particle> particles_;
    std::shared_ptr<Image> defaultImage_; // kept while drawing: its texture must outlive the batch
    RandomSource random_{nextSeed()};
    // Seeds from a source of their own: effects never draw from the game's random numbers.
    static uint64_t nextSeed();
    bool playing_ = false;
    float elapsed_ = 0;
    float emitDebt_ = 0;
    size_t nextBurst_ = 0;
};

} // namespace wd
