#include "replay/ReplayClip.h"

#include <algorithm>
#include <map>
#include <string>

ReplayClip::ReplayClip(const Replay& replay) {
    for (size_t i = 0; i < replay.Curves.size(); ++i) {
        const std::optional<ReplayCurve>& source = replay.Curves[i];
        if (!source || source->Keys.empty()) continue;
        Curve c;
        c.source = i;
        for (const ReplayKey& k : source->Keys) {
            // A key out of time order (a hand-edited file) would make the search below meaningless.
            if (!c.times.empty() && k.Time < c.times.back()) continue;
            c.times.push_back(k.Time);
            c.values.push_back(k.Value);
        }
        length_ = std::max(length_, c.times.back());
        curves_.push_back(std::move(c));
    }
    for (const std::optional<ReplayEvent>& e : replay.Events)
        if (e) length_ = std::max(length_, e->Time);
    makeRotationsContinuous(replay, curves_);
    for (Curve& c : curves_) computeTangents(c);
}

// The quaternions q and -q are one rotation; consecutive keys of opposite sign would make the
// interpolation turn the long way round.
void ReplayClip::makeRotationsContinuous(const Replay& replay, std::vector<Curve>& curves) {
    std::map<std::string, std::vector<Curve*>> byObject;
    for (Curve& c : curves) {
        const std::string& property = replay.Curves[c.source]->PropertyName;
        if (property.rfind("localRotation.", 0) == 0) byObject[replay.Curves[c.source]->GameObjectPath].push_back(&c);
    }
    for (auto& [path, parts] : byObject) {
        const size_t n = parts.front()->times.size();
        const bool aligned = std::all_of(parts.begin(), parts.end(), [&](Curve* c) { return c->times == parts.front()->times; });
        if (!aligned || n < 2) continue;
        for (size_t k = 1; k < n; ++k) {
            float dot = 0;
            for (Curve* c : parts) dot += c->values[k - 1] * c->values[k];
            if (dot < 0)
                for (Curve* c : parts) c->values[k] = -c->values[k];
        }
    }
}

// Automatic tangents that never overshoot (piecewise cubic Hermite, shape-preserving): a key
// between two slopes of one sign gets their weighted harmonic mean, one at a turn or next to a held
// value is flat, the ends take their own segment's slope. A stretch of keys on one line is
// played as that line, so keys the recorder dropped on a line are given back as they were.
void ReplayClip::computeTangents(Curve& c) {
    const size_t n = c.times.size();
    c.tangents.assign(n, 0.0f);
    if (n < 2) return;
    auto slope = [&](size_t k) {
        const float h = c.times[k + 1] - c.times[k];
        return h > 0 ? (c.values[k + 1] - c.values[k]) / h : 0.0f;
    };
    c.tangents.front() = slope(0);
    c.tangents.back() = slope(n - 2);
    for (size_t k = 1; k + 1 < n; ++k) {
        const float d0 = slope(k - 1), d1 = slope(k);
        if (d0 == d1) {
            c.tangents[k] = d0;
            continue;
        }
        if (d0 * d1 <= 0) continue;
        const float h0 = c.times[k] - c.times[k - 1], h1 = c.times[k + 1] - c.times[k];
        const float w0 = 2 * h1 + h0, w1 = h1 + 2 * h0;
        c.tangents[k] = (w0 + w1) / (w0 / d0 + w1 / d1);
    }
}

float ReplayClip::evaluate(size_t i, float time) const {
    const Curve& c = curves_[i];
    if (time <= c.times.front()) return c.values.front();
    if (time >= c.times.back()) return c.values.back();
    const size_t k = size_t(std::upper_bound(c.times.begin(), c.times.end(), time) - c.times.begin()) - 1;
    const float t0 = c.times[k], t1 = c.times[k + 1], h = t1 - t0;
    if (h <= 0) return c.values[k + 1];
    const float s = (time - t0) / h, s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * c.values[k] + (s3 - 2 * s2 + s) * h * c.tangents[k] + (-2 * s3 + 3 * s2) * c.values[k + 1] +
           (s3 - s2) * h * c.tangents[k + 1];
}
