#pragma once
#include "props/PropRegistry.h"

#include "platform/core/Component.h"

// A hazard that exists only in the tests: a row of spikes that counts what touches it. It shows
// that a new type is its own files plus one registration line.
class TestSpikes : public wd::Component {
public:
    int count = 0;
    float sharpness = 0;
};

PropTypeInfo testSpikesType();
