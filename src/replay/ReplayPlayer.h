#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "replay/Replay.h"
#include "replay/ReplayClip.h"

namespace wd {
class GameObject;
class Transform;
class SpriteRenderer;
class Camera;
} // namespace wd
class ScoreReplayElement;

// Drives a scene along a replay: each curve writes the property it recorded on the object at its
// path. Paths are looked up below `root` first, then from the scene's top (objects that lie beside
// the recorder, such as the camera).
class ReplayPlayer {
public:
    ReplayPlayer(std::shared_ptr<const Replay> replay, wd::GameObject* root);

    const Replay& replay() const { return *replay_; }
    const ReplayClip& clip() const { return clip_; }
    float length() const { return clip_.length(); }
    // Puts every recorded property at its value at `time`.
    void apply(float time);
    // Leaves the objects of `path` (and below) to someone else: a free camera.
    void setPaused(const std::string& path, bool paused);
    // Indices of the recorded calls with from < time <= to, in order.
    std::vector<size_t> eventsBetween(float from, float to) const;
    // Paths of recorded objects that are not in the scene.
    const std::vector<std::string>& unboundPaths() const { return unbound_; }

    // The object `path` names below `root`, else from the scene's top.
    static wd::GameObject* resolve(wd::GameObject* root, const std::string& path);
    // How a path names `t` among its siblings: its name, with "#k" for the k-th later one of the same name.
    static std::string segmentName(const wd::Transform& t);

private:
    enum Slot {
        PosX,
        PosY,
        PosZ,
        RotX,
        RotY,
        RotZ,
        RotW,
        ScaleX,
        ScaleY,
        ScaleZ,
        ColR,
        ColG,
        ColB,
        ColA,
        Zoom,
        Score,
        SlotCount
    };
    struct Target {
        std::string path;
        wd::Ref<wd::GameObject> object;
        wd::Transform* transform = nullptr;
        wd::Ref<wd::SpriteRenderer> sprite;
        wd::Ref<wd::Camera> camera;
        wd::Ref<ScoreReplayElement> score;
        int curve[SlotCount];
        bool paused = false;
    };
    static int slotOf(const ReplayCurve& curve);
    void applyTo(Target& target, float time);

    std::shared_ptr<const Replay> replay_;
    ReplayClip clip_;
    wd::Ref<wd::GameObject> space_;
    std::vector<Target> targets_;
    std::vector<std::string> unbound_;
};
