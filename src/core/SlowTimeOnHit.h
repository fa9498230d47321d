#pragma once
#include "platform/base/Event.h"
#include "platform/core/Component.h"

class Doll;

// A trigger of the menu's demo crash: the first thing to enter it slows the demo right down, once.
class SlowTimeOnHit : public wd::Component {
public:
    bool slowing = false;
    Doll* menuDummy = nullptr;
    wd::Event<> onSlow;

    void onTriggerEnter(wd::Collider& other) override;

private:
    wd::Routine slow();
};

// A trigger of the menu's demo crash: the first thing to enter it throws the demo doll off, once.
class EjectOnHit : public wd::Component {
public:
    bool slowing = false;
    Doll* menuDummy = nullptr;
    wd::Event<> onEject;

    void onTriggerEnter(wd::Collider& other) override;
};
