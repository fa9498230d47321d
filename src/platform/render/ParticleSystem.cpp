/*
 * Spawns, moves and draws particles. update() passes the frame time to simulate(), which first
 * emits what bursts and the rate owe, then moves each particle, resolves its collisions and
 * finally removes the expired ones. Positions are kept in world or local space as simulationSpace
 * says, and draw() picks the matching transform.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace wd {

namespace {
ParticleSystem::WorldQuery& worldQuery() {
    static ParticleSystem::WorldQuery query;
    return query;
}
// Systems without a picture share one disc, which lives only as long as one of them holds it.
std::shared_ptr<Image> defaultImage() {
    static std::weak_ptr<Image> cached;
    auto image = cached.lock();
    if (!image) {
        image = Image::softDisc(32);
        cached = image;
    }
    return image;
}
float pick(RandomSource& r, const FloatRange& range) {
    return range.min == range.max ? range.min : r.range(range.min, range.max);
}
} // namespace

Vec2 ParticleSystem::gravity{0.0f, -9.81f};

uint64_t ParticleSystem::nextSeed() {
    static RandomSource seeds(0x9a271c1e5);
    // The low bit is forced on, so a seed is never zero.
    return uint64_t(seeds.nextU32()) << 1 | 1;
}

void ParticleSystem::setWorldQuery(WorldQuery query) { worldQuery() = std::move(query); }

void ParticleSystem::awake() {
    if (playOnAwake) play();
}

// Restarts the emission clock but leaves living particles in place.
void ParticleSystem::play() {
    playing_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::spawn() {
    // At the limit new particles are dropped, not queued.
    if (int(particles_.size()) >= maxParticles) return;
    Particle p;
    float angle = 90.0f;
    Vec2 offset(0, 0);
    switch (shape) {
    case Shape::Point: angle = random_.range(0.0f, 360.0f); break;
    case Shape::Circle: {
        angle = random_.range(0.0f, 360.0f);
        // The square root spreads particles evenly over the area: a draw of 0.25 lands at half the
        // radius, which encloses a quarter of the disc.
        float r = shapeRadius * std::sqrt(random_.value());
        offset = Vec2(std::cos(angle * kDegToRad), std::sin(angle * kDegToRad)) * r;
        break;
    }
    case Shape::Cone:
        angle = 90.0f + random_.range(-shapeAngle * 0.5f, shapeAngle * 0.5f);
        offset = Vec2(random_.range(-shapeRadius, shapeRadius), 0);
        break;
    }
    Vec2 dir(std::cos(angle * kDegToRad), std::sin(angle * kDegToRad));
    float speed = pick(random_, startSpeed);
    if (simulationSpace == Space::World) {
        const Transform& t = transform();
        p.position = Vec2(t.transformPoint(Vec3(offset, 0)));
        Vec3 d = t.transformDirection(Vec3(dir, 0));
        // Normalized again so that startSpeed holds whatever length the transformed direction has.
        p.velocity = glm::length(Vec2(d)) > 0 ? glm::normalize(Vec2(d)) * speed : Vec2(0);
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    // Kept above zero because draw() divides by the lifetime.
    p.lifetime = std::max(0.001f, pick(random_, startLifetime));
    p.size = pick(random_, startSize);
    p.color = startColorMax ? lerp(startColor, *startColorMax, random_.value()) : startColor;
    particles_.push_back(p);
}

std::optional<ParticleHit> ParticleSystem::collide(Vec2 from, Vec2 to) const {
    std::optional<ParticleHit> best;
    // Beyond any fraction of the step (0 to 1), so the first hit found wins.
    float bestT = 2;
    for (const Plane& plane : collisionPlanes) {
        Vec2 n = glm::normalize(plane.normal);
        float a = glm::dot(from - plane.point, n), b = glm::dot(to - plane.point, n);
        // Counts only a crossing from the front of the plane to its back. Distances 0.3 before and
        // -0.1 after give t = 0.75.
        if (a >= 0 && b < 0) {
            float t = a / (a - b);
            if (t < bestT) {
                bestT = t;
                best = ParticleHit{from + (to - from) * t, n, nullptr};
            }
        }
    }
    if (worldQuery()) {
        if (auto hit = worldQuery()(from, to)) {
            float len = glm::length(to - from);
            // The query's hit becomes a fraction of the same step so it can be compared with the
            // planes; on a tie the plane stays.
            float t = len > 0 ? glm::length(hit->point - from) / len : 0;
            if (t < bestT) best = hit;
        }
    }
    return best;
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    if (playing_) {
        // Stops at the first burst not yet due, so bursts must be listed in order of time.
        elapsed_ += dt;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= elapsed_) emit(bursts[nextBurst_++].count);
        // Fractions of a particle carry over. At 10 per second and steps of 0.016 s the debt grows
        // by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
        emitDebt_ += rateOverTime * dt;
        int n = int(emitDebt_);
        emitDebt_ -= float(n);
        emit(n);
        if (elapsed_ >= duration) {
            if (looping) {
                // Keeps the time past the end so that loops do not drift; the lower bound avoids a
                // remainder by zero.
                elapsed_ = std::fmod(elapsed_, std::max(duration, 1e-3f));
                nextBurst_ = 0;
            } else {
                playing_ = false;
            }
        }
    }
    const Vec2 g = gravity * gravityModifier;
    const bool worldSpace = simulationSpace == Space::World;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        Vec2 next = p.position + p.velocity * dt;
        if (collisionEnabled) {
            Vec2 from = worldSpace ? p.position : Vec2(transform().transformPoint(Vec3(p.position, 0)));
            Vec2 to = worldSpace ? next : Vec2(transform().transformPoint(Vec3(next, 0)));
            if (auto hit = collide(from, to)) {
                // Sent before the bounce, so listeners see the velocity of impact.
                if (sendCollisionMessages)
                    onParticleCollision.invoke(
                        ParticleCollisionEvent{Vec3(hit->point, 0), Vec3(hit->normal, 0), Vec3(p.velocity, 0), hit->other});
                Vec2 n = hit->normal;
                float vn = glm::dot(p.velocity, n);
                // With velocity (3, -4), normal (0, 1) and bounce 0.5, vn is -4 and the result is
                // (3, 2).
                p.velocity = (p.velocity - vn * n) - vn * bounce * n; // slide along, bounce back a share
                // A loss of 1 adds a whole lifetime, so the particle is removed at the end of this
                // step.
                p.age += lifetimeLoss * p.lifetime;
                // Lifted slightly off the surface so that the next step starts in front of it. The
                // hit is in world units, so a local particle keeps its old position instead.
                next = worldSpace ? hit->point + n * 1e-3f : p.position;
            }
        }
        p.position = next;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

void ParticleSystem::draw(DrawContext& context) {
    if (particles_.empty()) return;
    if (!image && !defaultImage_) defaultImage_ = defaultImage();
    const std::shared_ptr<Image>& img = image ? image : defaultImage_;
    SDL_Texture* texture = img->texture(context.renderer);
    if (!texture) return;
    const Affine2 toPixels = simulationSpace == Space::World ? context.worldToPixels : context.worldToPixels * worldMap();
    const float scale = simulationSpace == Space::World ? 1.0f : worldMap().scale();
    DrawList& list = context.list;
    list.setTexture(texture);
    for (const Particle& p : particles_) {
        float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Color c = p.color;
        if (colorOverLifetime) c = c * lerp(colorAtStart, colorAtEnd, life);
        if (c.a <= 0) continue;
        float half = 0.5f * p.size * (sizeAtStart + (sizeAtEnd - sizeAtStart) * life) * scale * context.pixelsPerUnit;
        Vec2 centre = toPixels.apply(p.position);
        list.quad(centre - Vec2(half), centre + Vec2(half), DrawList::toSDL(c));
    }
}

} // namespace wd
