/*
 * Binds the curves of a replay to live scene objects and writes their values at a given time. The
 * constructor does the lookups once: slotOf tells which property a curve drives, resolve finds its
 * object, and curves with one path are gathered in one Target; what finds no place is noted in
 * unbound_. Afterwards apply only evaluates and writes. Paths are built by segmentName and read
 * back by childFor, so the two must agree on how same-named siblings are numbered.
 */
#include "replay/ReplayPlayer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "replay/ReplayElement.h"
#include "replay/ScoreReplayElement.h"

namespace {
struct SlotName {
    const char* property;
    const wd::nrbf::TypeName* kind;
};
} // namespace

int ReplayPlayer::slotOf(const ReplayCurve& curve) {
    // The index in this table is the slot itself, so its order has to match the constants applyTo
    // uses, such as PosX and RotW. Name and type must both match; a curve that fits no row gets -1
    // and is never bound.
    static const SlotName names[SlotCount] = {
        {"localPosition.x", &ReplayTypes::Transform}, {"localPosition.y", &ReplayTypes::Transform},
        {"localPosition.z", &ReplayTypes::Transform}, {"localRotation.x", &ReplayTypes::Transform},
        {"localRotation.y", &ReplayTypes::Transform}, {"localRotation.z", &ReplayTypes::Transform},
        {"localRotation.w", &ReplayTypes::Transform}, {"localScale.x", &ReplayTypes::Transform},
        {"localScale.y", &ReplayTypes::Transform},    {"localScale.z", &ReplayTypes::Transform},
        {"m_Color.r", &ReplayTypes::SpriteRenderer},  {"m_Color.g", &ReplayTypes::SpriteRenderer},
        {"m_Color.b", &ReplayTypes::SpriteRenderer},  {"m_Color.a", &ReplayTypes::SpriteRenderer},
        {"orthographic size", &ReplayTypes::Camera},  {"_score", &ReplayTypes::ScoreReplayElement},
    };
    for (int s = 0; s < SlotCount; ++s)
        if (curve.PropertyName == names[s].property && curve.Type == *names[s].kind) return s;
    return -1;
}

std::string ReplayPlayer::segmentName(const wd::Transform& t) {
    const std::string& name = t.gameObject().name();
    const wd::Transform* parent = t.parent();
    if (!parent) return name;
    // Counts earlier siblings of the same name, so the second "Wheel" becomes "Wheel#1" and the
    // first stays plain. The number holds only while the order of the children does.
    int before = 0;
    for (const wd::Transform* sibling : parent->children()) {
        if (sibling == &t) break;
        if (sibling->gameObject().name() == name) ++before;
    }
    return before == 0 ? name : name + "#" + std::to_string(before);
}

namespace {
// The child a path segment names: "Crate" is the first child of that name, "Crate#2" the third.
wd::Transform* childFor(const wd::Transform& parent, std::string_view segment) {
    std::string_view name = segment;
    int index = 0;
    // A suffix counts only when it is all digits; the limit of five keeps std::stoi in range.
    // Otherwise the whole segment is the name.
    if (size_t hash = segment.rfind('#'); hash != std::string_view::npos && hash + 1 < segment.size()) {
        std::string_view digits = segment.substr(hash + 1);
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) && digits.size() < 6) {
            name = segment.substr(0, hash);
            index = std::stoi(std::string(digits));
        }
    }
    // A child literally named "Crate#2" wins over the third "Crate".
    for (wd::Transform* child : parent.children())
        if (child->gameObject().name() == segment && !child->gameObject().destroyPending()) return child;
    for (wd::Transform* child : parent.children())
        if (child->gameObject().name() == name && index-- == 0) return child;
    return nullptr;
}

wd::GameObject* walk(wd::Transform* from, std::string_view rest) {
    while (from && !rest.empty()) {
        const size_t slash = rest.find('/');
        from = childFor(*from, rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return from ? &from->gameObject() : nullptr;
}
} // namespace

wd::GameObject* ReplayPlayer::resolve(wd::GameObject* root, const std::string& path) {
    if (path.empty()) return root;
    if (root)
        if (wd::GameObject* below = walk(&root->transform(), path)) return below;
    const std::string_view all(path);
    const size_t slash = all.find('/');
    const std::string_view first = all.substr(0, slash);
    // Reached when nothing below `root` fits. The first live root of that name decides: if the
    // rest of the path fails there, later roots of the same name are not tried.
    for (wd::GameObject* top : wd::Engine::current().scene().roots())
        if (top->name() == first && !top->destroyPending())
            return slash == std::string_view::npos ? top : walk(&top->transform(), all.substr(slash + 1));
    return nullptr;
}

ReplayPlayer::ReplayPlayer(std::shared_ptr<const Replay> replay, wd::GameObject* root)
    : replay_(std::move(replay)), clip_(*replay_), space_(root) {
    // Holds a place in targets_ rather than a pointer, as push_back may move the entries.
    std::map<std::string, size_t> byPath;
    for (size_t i = 0; i < clip_.curveCount(); ++i) {
        const ReplayCurve& curve = *replay_->Curves[clip_.sourceIndex(i)];
        const int slot = slotOf(curve);
        wd::GameObject* object = slot < 0 ? nullptr : resolve(root, curve.GameObjectPath);
        if (!object) {
            if (unbound_.empty() || unbound_.back() != curve.GameObjectPath.str()) unbound_.push_back(curve.GameObjectPath.str());
            continue;
        }
        auto [it, added] = byPath.emplace(curve.GameObjectPath.str(), targets_.size());
        if (added) {
            Target t;
            t.path = curve.GameObjectPath.str();
            t.object.reset(object);
            t.transform = &object->transform();
            t.sprite.reset(object->getComponent<wd::SpriteRenderer>());
            t.camera.reset(object->getComponent<wd::Camera>());
            t.score.reset(object->getComponent<ScoreReplayElement>());
            // -1 marks a slot with no curve, which applyTo leaves at its current value.
            std::fill(std::begin(t.curve), std::end(t.curve), -1);
            targets_.push_back(std::move(t));
        }
        targets_[it->second].curve[slot] = int(i);
    }
}

void ReplayPlayer::setPaused(const std::string& path, bool paused) {
    // The added slash keeps siblings apart: pausing "Car" also holds "Car/Wheel" but not "Cart".
    for (Target& t : targets_)
        if (t.path == path || t.path.rfind(path + "/", 0) == 0) t.paused = paused;
}

void ReplayPlayer::apply(float time) {
    // The plain transform pointer may be used only while the object lives, hence the check.
    for (Target& t : targets_)
        if (!t.paused && t.object.get()) applyTo(t, time);
}

void ReplayPlayer::applyTo(Target& t, float time) {
    auto value = [&](int slot, float otherwise) {
        return t.curve[slot] < 0 ? otherwise : clip_.evaluate(size_t(t.curve[slot]), time);
    };
    // Position and rotation are in the space of the recorder's object or of the parent (see ReplayElement).
    const wd::GameObject* space = space_.get();
    const bool free = !space || ReplayElement::InRecorderSpace(*t.transform, space->transform());
    if (t.curve[PosX] >= 0 || t.curve[PosY] >= 0 || t.curve[PosZ] >= 0) {
        // The current position is read in the same space the curves use, so an axis without a
        // curve keeps its value when `at` is written back.
        const wd::Vec3 p = !free   ? t.transform->localPosition()
                           : space ? space->transform().inverseTransformPoint(t.transform->position())
                                   : t.transform->position();
        const wd::Vec3 at(value(PosX, p.x), value(PosY, p.y), value(PosZ, p.z));
        if (!free) t.transform->setLocalPosition(at);
        else t.transform->setPosition(space ? space->transform().transformPoint(at) : at);
    }
    if (t.curve[RotZ] >= 0 || t.curve[RotW] >= 0) {
        const wd::Quat spaceTurn = space && free ? space->transform().rotation() : wd::Quat(1, 0, 0, 0);
        // Taking spaceTurn out here and putting it back in setRotation keeps the curves relative
        // to the recorder's object.
        const wd::Quat q = free ? glm::inverse(spaceTurn) * t.transform->rotation() : t.transform->localRotation();
        wd::Quat r(value(RotW, q.w), value(RotX, q.x), value(RotY, q.y), value(RotZ, q.z));
        const float len = std::sqrt(r.w * r.w + r.x * r.x + r.y * r.y + r.z * r.z);
        // Four separately evaluated numbers need not form a unit quaternion: w 0.3 and z 0.4 have
        // length 0.5 and become 0.6 and 0.8. Near zero there is no direction to scale, so the
        // rotation stays.
        if (len > 1e-6f) {
            if (free) t.transform->setRotation(spaceTurn * (r / len));
            else t.transform->setLocalRotation(r / len);
        }
    }
    if (t.curve[ScaleX] >= 0 || t.curve[ScaleY] >= 0 || t.curve[ScaleZ] >= 0) {
        const wd::Vec3& s = t.transform->localScale();
        t.transform->setLocalScale({value(ScaleX, s.x), value(ScaleY, s.y), value(ScaleZ, s.z)});
    }
    if (wd::SpriteRenderer* sprite = t.sprite.get()) {
        wd::Color& c = sprite->color;
        c = wd::Color(value(ColR, c.r), value(ColG, c.g), value(ColB, c.b), value(ColA, c.a));
    }
    if (wd::Camera* camera = t.camera.get(); camera && t.curve[Zoom] >= 0) camera->orthographicSize = value(Zoom, 0);
    if (ScoreReplayElement* score = t.score.get(); score && t.curve[Score] >= 0) score->_score = value(Score, 0);
}

std::vector<size_t> ReplayPlayer::eventsBetween(float from, float to) const {
    std::vector<size_t> out;
    // Results follow the order of Events, not their times. From 1 to 2, a call at 1 is left out
    // and one at 2 is taken.
    for (size_t i = 0; i < replay_->Events.size(); ++i)
        if (const auto& e = replay_->Events[i]; e && e->Time > from && e->Time <= to) out.push_back(i);
    return out;
}
