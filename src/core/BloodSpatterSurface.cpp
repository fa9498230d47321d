/*
 * Listens to a particle system's collisions and leaves splats where particles land. A hit either
 * enlarges and recolours a splat already within reach or spawns a new one. The list of splats is
 * static, so all surfaces share it: spacing and the cap apply across them together. New splats go
 * to the end, which keeps the list in age order.
 */
#include "core/BloodSpatterSurface.h"

#include "platform/base/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

namespace {

// The splats of the scene. They are plain objects of the scene, so a scene change destroys them;
// dead entries are dropped as they are met.
std::vector<wd::Ref<wd::GameObject>>& registry() {
    static std::vector<wd::Ref<wd::GameObject>> list;
    return list;
}

// Splats draw from their own numbers, so blood never changes how a run plays out.
wd::RandomSource& splatRandom() {
    // The fixed seed gives the same sequence of draws in each process.
    static wd::RandomSource random(0x5b1a7);
    return random;
}

void prune() {
    std::erase_if(registry(), [](const wd::Ref<wd::GameObject>& r) { return !r.get(); });
}

void tint(wd::GameObject& splat, const wd::Color& color) {
    for (wd::SpriteRenderer* s : splat.getComponentsInChildren<wd::SpriteRenderer>()) s->color = color;
}

} // namespace

// Pruning first means the returned pointers are non-null. They are raw, so they should not be kept
// beyond immediate use.
std::vector<wd::GameObject*> BloodSpatterSurface::splats() {
    prune();
    std::vector<wd::GameObject*> out;
    for (auto& r : registry()) out.push_back(r.get());
    return out;
}

void BloodSpatterSurface::start() {
    part = getComponent<wd::ParticleSystem>();
    // The first template's scale sets the growth step and limit for splats of every template.
    if (!spatter.empty()) baseSize = wd::Vec3(spatter.front().scale);
    if (part) listener_ = part->onParticleCollision.add([this](const wd::ParticleCollisionEvent& e) { OnParticleCollision(e); });
}

void BloodSpatterSurface::onDestroy() {
    // The callback captures `this`, so it must be removed before the component goes away.
    if (part && listener_) part->onParticleCollision.remove(listener_);
}

void BloodSpatterSurface::OnParticleCollision(const wd::ParticleCollisionEvent& hit) {
    if (spatter.empty()) return;
    const wd::Vec2 p(hit.intersection);
    // The first splat (oldest) within reach, among at most ten found.
    wd::GameObject* found = nullptr;
    int seen = 0;
    // Comparing squared distances avoids a square root: a spacing of 0.5 becomes 0.25.
    const float reach2 = spatterSpacing * spatterSpacing;
    for (auto& r : registry()) {
        wd::GameObject* s = r.get();
        if (!s) continue;
        const wd::Vec2 d = wd::Vec2(s->transform().position()) - p;
        if (glm::dot(d, d) > reach2) continue;
        if (!found) found = s;
        // `found` is settled by the first match, so stopping at ten only shortens the scan.
        if (++seen >= 10) break;
    }
    if (wd::Time::time() > soundCooldown) soundCooldown = wd::Time::time() + 0.15f; // no sound of its own
    const wd::Color color = part ? part->startColor : wd::Color::bytes(150, 10, 20);
    if (!found) {
        // Dead entries must go before the count, or they would use up the cap and push out a
        // living splat.
        prune();
        if (registry().size() >= maxSplats) {
            if (wd::GameObject* oldest = registry().front().get()) oldest->destroy();
            registry().erase(registry().begin());
        }
        const SplatTemplate& t = spatter[size_t(splatRandom().range(0, int(spatter.size())))];
        wd::GameObject* splat = wd::GameObject::create("Splat");
        splat->transform().setPosition(wd::Vec3(p, 0));
        splat->transform().setAngleZ(float(splatRandom().range(1, 360)));
        t.build(*splat);
        // Set after `build`, so this scale replaces any that `build` gave the root. A splatterSize
        // of 7 gives roughly 5.6 to 8.4.
        splat->transform().setLocalScale(wd::Vec3(splatterSize * splatRandom().range(0.8f, 1.2f)));
        // The renderers must exist before they can be coloured, so this follows `build`.
        tint(*splat, color);
        registry().emplace_back(splat);
        return;
    }
    wd::Vec3 scale = found->transform().localScale();
    // With a base of 10, a splat grows by 1 per hit until its scale reaches 20. The test comes
    // before the growth, so 19.5 still becomes 20.5. A full-grown splat also keeps its colour.
    if (scale.x >= 2 * baseSize.x) return;
    found->transform().setLocalScale(scale + baseSize * 0.1f);
    tint(*found, color);
}
