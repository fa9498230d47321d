#pragma once
#include "core/Prop.h"
#include "platform/core/Component.h"

// An empty slot of a level where the player may put a prop.
class PropPlacer : public wd::Component {
public:
    wd::Ref<Prop> currentProp;

    void Choose();
    void PlaceProp(Prop* prop);
    void RemoveProp();
    void ResetProp();
    void Show();
    void Hide();
};
