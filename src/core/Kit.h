#pragma once
#include "core/InstantiateObject.h"
#include "platform/core/Math.h"

#include <string>

class Doll;
namespace wd {
class FixedJoint;
class Rigidbody;
} // namespace wd

// A gadget fixed to one body part of the doll and triggered by the use button during a run.
class Kit : public InstantiateObject {
public:
    bool canUse = true;
    int32_t useCount = 0;
    std::string partToAttach = "Chest";
    wd::Vec3 localAttachPosition{0, 0, 0};
    wd::Rigidbody* rigidbody = nullptr;

    // Sits on the doll's part until the launch.
    void Attach(Doll* doll);
    virtual void StartSimulate(Doll* doll);
    virtual void Detach();
    // Uses the kit once; the uses left. The plain kit does nothing.
    virtual int useKit() { return 0; }

    void awake() override;

private:
    wd::Ref<wd::FixedJoint> joint_;
};
