#pragma once
#include <cstddef>
#include <vector>

#include "replay/Replay.h"

// A replay's curves made ready to evaluate: smooth cubic curves through the keys, rotations made
// continuous, and the clip's length (its last key or call).
class ReplayClip {
public:
    explicit ReplayClip(const Replay& replay);

    float length() const { return length_; }
    size_t curveCount() const { return curves_.size(); }
    // The index into the replay's curve list of clip curve `i` (null entries are passed over).
    size_t sourceIndex(size_t i) const { return curves_[i].source; }
    // Curve `i` at `time`, held at its first and last values outside its keys.
    float evaluate(size_t i, float time) const;

private:
    struct Curve {
        size_t source = 0;
        std::vector<float> times, values, tangents;
    };
    static void computeTangents(Curve& c);
    static void makeRotationsContinuous(const Replay& replay, std::vector<Curve>& curves);
    std::vector<Curve> curves_;
    float length_ = 0;
};
