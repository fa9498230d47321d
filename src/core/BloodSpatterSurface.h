#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

#include <functional>
#include <vector>

namespace wd {
class GameObject;
class ParticleSystem;
struct ParticleCollisionEvent;
} // namespace wd

// Turns the blood particles of its particle system that hit a surface into lasting splats: a new
// splat where none lies within `spatterSpacing`, else the nearest one grows by a tenth of its
// template's scale until it is twice that scale. Splats stay until the scene ends (the oldest are
// recycled past `maxSplats`, so a long session keeps a bounded picture).
class BloodSpatterSurface : public wd::Component {
public:
    // A splat template: builds the splat's look on a fresh object whose local scale is `scale`.
    struct SplatTemplate {
        float scale = 10;
        std::function<void(wd::GameObject&)> build;
    };

    std::vector<SplatTemplate> spatter;
    float spatterSpacing = 0.5f;
    wd::ParticleSystem* part = nullptr;
    wd::Vec3 baseSize{1, 1, 1};
    float soundCooldown = 0;
    float splatterSize = 7;
    static inline size_t maxSplats = 400;

    void start() override;
    void onDestroy() override;
    // What a particle's hit does (called for every collision of `part`).
    void OnParticleCollision(const wd::ParticleCollisionEvent& hit);

    // Every splat of the scene, oldest first.
    static std::vector<wd::GameObject*> splats();

private:
    uint64_t listener_ = 0;
};
