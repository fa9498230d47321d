/*
 * Turns a JSON object into a checked RunDescription, or throws a DescriptionError at the first
 * thing wrong. The small readers share one rule: a missing or null key gives the fallback, and a
 * value of the wrong type is refused. fromJson calls them key by key and then checks ranges and
 * combinations. The inputs come last because some of them depend on the vehicle and kit already
 * read. Names of levels, dolls and props are only checked to be text here, not to exist.
 */
#include "sim/RunDescription.h"

#include "core/RunRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sim {
namespace {

std::string quoted(const std::string& key) { return "\"" + key + "\""; }

// A description is read strictly: a misspelt key or a number of the wrong kind would otherwise
// play some other run than the one asked for, without a word.
void refuseUnknownKeys(const nlohmann::json& j, std::initializer_list<const char*> known, const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
            throw DescriptionError("unknown key " + quoted(it.key()) + where);
}

// Null counts as missing, so {"seed": null} gives the default seed. The pointer leads into `j` and
// is good only as long as `j` is.
const nlohmann::json* find(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

std::string text(const nlohmann::json& j, const char* key, std::string fallback) {
    const nlohmann::json* v = find(j, key);
    if (!v) return fallback;
    if (!v->is_string()) throw DescriptionError(quoted(key) + " must be a text");
    return v->get<std::string>();
}

bool flag(const nlohmann::json& j, const char* key, bool fallback) {
    const nlohmann::json* v = find(j, key);
    if (!v) return fallback;
    if (!v->is_boolean()) throw DescriptionError(quoted(key) + " must be true or false");
    return v->get<bool>();
}

// is_number accepts integers too, so "power": 1 reads as 1.0. The range is left to the caller.
double number(const nlohmann::json& j, const char* key, double fallback) {
    const nlohmann::json* v = find(j, key);
    if (!v) return fallback;
    if (!v->is_number()) throw DescriptionError(quoted(key) + " must be a number");
    return v->get<double>();
}

// A whole number from 0 to `hi`, written as a JSON integer: 1.5 is no pose and 2^31 is no
// negative seed.
template <class T>
T whole(const nlohmann::json& j, const char* key, T fallback, uint64_t hi) {
    const nlohmann::json* v = find(j, key);
    if (!v) return fallback;
    const bool integer = v->is_number_integer(); // unsigned numbers count as integers too
    // The sign is tested before any conversion: -1 cast to uint64_t becomes 18446744073709551615,
    // which would pass as a seed because that is the seed's upper limit.
    const bool negative = integer && !v->is_number_unsigned() && v->get<int64_t>() < 0;
    if (integer && !negative) {
        const uint64_t u = v->is_number_unsigned() ? v->get<uint64_t>() : uint64_t(v->get<int64_t>());
        // The cast keeps the value only if `hi` fits in T, as with the pose, an int bounded by
        // 2147483647. A new caller has to keep to that.
        if (u <= hi) return T(u);
    }
    throw DescriptionError(quoted(key) + " must be a whole number from 0 to " + std::to_string(hi));
}

const char* const kActions[] = {"eject", "use-kit", "pause", "resume", "skip-count", "accept-revival", "decline-revival"};

} // namespace

RunDescription RunDescription::fromJson(const nlohmann::json& j) {
    if (!j.is_object()) throw DescriptionError("a run description is a JSON object");
    refuseUnknownKeys(j,
                      {"level", "testLevel", "doll", "vehicle", "kit", "props", "pose", "power", "seed", "revival", "slowMotion",
                       "endOnRest", "maxSeconds", "inputs", "version"},
                      "");
    RunDescription d;
    // Another build may play a description differently: only the version that recorded it plays it.
    d.version = text(j, "version", "");
    // The versions are compared as plain text, with no notion of older or newer. The test comes
    // before the other values are read, so a recording from another version is reported as that
    // and not as a bad value.
    if (!d.version.empty() && d.version != RunRecord::thisVersion())
        throw DescriptionError("recorded by game version " + d.version + "; this is version " + RunRecord::thisVersion());
    d.level = text(j, "level", d.level);
    d.testLevel = text(j, "testLevel", "");
    // d.level cannot tell whether the key was given, since it holds the default name when it was
    // not, so the JSON itself is asked.
    if (!d.testLevel.empty() && find(j, "level")) throw DescriptionError("give \"level\" or \"testLevel\", not both");
    d.doll = text(j, "doll", d.doll);
    d.vehicle = text(j, "vehicle", "");
    d.kit = text(j, "kit", "");
    if (const nlohmann::json* props = find(j, "props")) {
        if (!props->is_array()) throw DescriptionError("\"props\" must be a list of prop names");
        for (const auto& p : *props) {
            // Entries are matched to placers by position, so an empty placer needs its "". A null
            // entry is refused here, unlike a null key.
            if (!p.is_string()) throw DescriptionError("\"props\" must be a list of prop names (\"\" for an empty placer)");
            d.props.push_back(p.get<std::string>());
        }
    }
    d.pose = whole<int>(j, "pose", 0, uint64_t(std::numeric_limits<int>::max()));
    d.power = number(j, "power", d.power);
    d.seed = whole<uint64_t>(j, "seed", d.seed, std::numeric_limits<uint64_t>::max());
    d.revival = text(j, "revival", d.revival);
    d.endOnRest = flag(j, "endOnRest", true);
    d.slowMotion = flag(j, "slowMotion", true);
    d.maxSeconds = number(j, "maxSeconds", d.maxSeconds);
    // NaN is neither below 0 nor above 1, so it would slip through the two comparisons without
    // isfinite. Both ends, 0 and 1, are allowed.
    if (!std::isfinite(d.power) || d.power < 0 || d.power > 1) throw DescriptionError("\"power\" must be within 0 and 1");
    if (d.revival != "ignore" && d.revival != "accept" && d.revival != "decline")
        throw DescriptionError("\"revival\" must be \"ignore\", \"accept\" or \"decline\"");
    if (!std::isfinite(d.maxSeconds) || d.maxSeconds <= 0 || d.maxSeconds > 3600)
        throw DescriptionError("\"maxSeconds\" must be within 0 and 3600");
    if (const nlohmann::json* inputs = find(j, "inputs")) {
        if (!inputs->is_array()) throw DescriptionError("\"inputs\" must be a list");
        for (const auto& in : *inputs) {
            if (!in.is_object()) throw DescriptionError("each input is an object {\"step\": physics steps, \"action\": name}");
            refuseUnknownKeys(in, {"step", "at", "action"}, " in an input");
            TimedInput t;
            t.action = text(in, "action", "");
            if (find(in, "step") && find(in, "at")) throw DescriptionError("an input gives \"step\" or \"at\", not both");
            if (find(in, "at")) {
                t.at = number(in, "at", 0);
                if (!std::isfinite(t.at) || t.at < 0) throw DescriptionError("an input's \"at\" must be a time from 0 on");
            } else {
                // An input with neither stamp also lands here and gets step 0, so it acts before
                // the first physics step.
                t.step = whole<uint64_t>(in, "step", 0, std::numeric_limits<uint32_t>::max());
            }
            // Steps and seconds part ways in slow motion: one description keeps to one of them.
            if (!d.inputs.empty() && d.inputs.front().step.has_value() != t.step.has_value())
                throw DescriptionError("\"inputs\" are stamped all with \"step\" or all with \"at\"");
            // A missing "action" was read as empty text, which is not in the list, so it is
            // refused here as well.
            if (std::find(std::begin(kActions), std::end(kActions), t.action) == std::end(kActions))
                throw DescriptionError("unknown input action \"" + t.action + "\"");
            // The game shows these buttons only with something to eject from or to use.
            if (t.action == "eject" && d.vehicle.empty())
                throw DescriptionError("\"inputs\": \"eject\" needs a \"vehicle\" to eject from");
            if (t.action == "use-kit" && d.kit.empty()) throw DescriptionError("\"inputs\": \"use-kit\" needs a \"kit\"");
            d.inputs.push_back(t);
        }
        // All inputs carry the same kind of stamp by now, so looking at `a` alone is enough to
        // read b.step. The sort is stable: a "pause" and a "resume" both at step 10 keep the order
        // they were written in.
        std::stable_sort(d.inputs.begin(), d.inputs.end(),
                         [](auto& a, auto& b) { return a.step ? *a.step < *b.step : a.at < b.at; });
    }
    return d;
}

} // namespace sim
