/*
 * Answers whether a part is grounded by walking a graph of detectors, made of the links from
 * AddLink and the detector last touched. The collision callbacks maintain touchGround and
 * colliding, which CheckForGrounded reads depth-first.
 */
#include "core/GroundDetector.h"

#include "core/Ground.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"

#include <algorithm>

void GroundDetector::AddLink(GroundDetector* detector) {
    // The link runs one way, from this detector to the given one; a duplicate is ignored.
    for (auto& link : listNext)
        if (link.get() == detector) return;
    listNext.emplace_back(detector);
}

bool GroundDetector::CheckForGrounded(std::vector<GroundDetector*>& listChekedGD) {
    auto visited = [&](GroundDetector* d) {
        return std::find(listChekedGD.begin(), listChekedGD.end(), d) != listChekedGD.end();
    };
    // Ends cycles: if A and B link to each other, a search from A reaches B, which finds A already
    // visited.
    if (visited(this)) return false;
    listChekedGD.push_back(this);
    if (touchGround) return true;
    for (auto& link : listNext)
        if (GroundDetector* next = link.get(); next && next->CheckForGrounded(listChekedGD)) return true;
    GroundDetector* other = colliding.get();
    return other && !visited(other) && other->CheckForGrounded(listChekedGD);
}

void GroundDetector::onCollisionEnter(const wd::Collision& collision) {
    if (!collision.gameObject) return;
    const bool ground = collision.gameObject->getComponent<Ground>() != nullptr;
    if (ground) groundContacts_.emplace_back(collision.gameObject);
    // The ground contact is stored before this return, so a grounded part still counts further
    // ground pieces.
    if (touchGround) return;
    touchGround = ground;
    GroundDetector* other = collision.gameObject->getComponent<GroundDetector>();
    // The detector may sit on the parent of the object that was struck.
    if (!other)
        if (wd::GameObject* parent = collision.gameObject->parent()) other = parent->getComponent<GroundDetector>();
    colliding.reset(other);
}

void GroundDetector::onCollisionExit(const wd::Collision& collision) {
    colliding.reset();
    if (!collision.gameObject || !collision.gameObject->getComponent<Ground>()) return;
    // Removes a single entry, because the same ground may be listed once for each contact.
    auto it = std::find_if(groundContacts_.begin(), groundContacts_.end(),
                           [&](const wd::Ref<wd::GameObject>& g) { return g.get() == collision.gameObject; });
    if (it != groundContacts_.end()) groundContacts_.erase(it);
    // Ground destroyed mid-contact never reports its end.
    std::erase_if(groundContacts_, [](const wd::Ref<wd::GameObject>& g) { return !g.get(); });
    if (touchGround && groundContacts_.empty()) touchGround = false;
}
