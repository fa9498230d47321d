#include "sim/RunDescription.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

template <class T>
T get(const nlohmann::json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        throw DescriptionError(std::string("\"") + key + "\" has the wrong type");
    }
}

const char* const kActions[] = {"eject", "use-kit", "pause", "resume", "accept-revival", "decline-revival"};

} // namespace

RunDescription RunDescription::fromJson(const nlohmann::json& j) {
    if (!j.is_object()) throw DescriptionError("a run description is a JSON object");
    RunDescription d;
    d.level = get<std::string>(j, "level", d.level);
    d.doll = get<std::string>(j, "doll", d.doll);
    d.vehicle = get<std::string>(j, "vehicle", "");
    d.kit = get<std::string>(j, "kit", "");
    d.props = get<std::vector<std::string>>(j, "props", {});
    d.pose = get<int>(j, "pose", 0);
    d.power = get<double>(j, "power", d.power);
    d.seed = get<uint64_t>(j, "seed", d.seed);
    d.revival = get<std::string>(j, "revival", d.revival);
    d.endOnRest = get<bool>(j, "endOnRest", true);
    d.slowMotion = get<bool>(j, "slowMotion", true);
    d.maxSeconds = get<double>(j, "maxSeconds", d.maxSeconds);
    if (!std::isfinite(d.power) || d.power < 0 || d.power > 1) throw DescriptionError("\"power\" must be within 0 and 1");
    if (d.revival != "ignore" && d.revival != "accept" && d.revival != "decline")
        throw DescriptionError("\"revival\" must be \"ignore\", \"accept\" or \"decline\"");
    if (!std::isfinite(d.maxSeconds) || d.maxSeconds <= 0 || d.maxSeconds > 3600)
        throw DescriptionError("\"maxSeconds\" must be within 0 and 3600");
    if (auto it = j.find("inputs"); it != j.end()) {
        if (!it->is_array()) throw DescriptionError("\"inputs\" must be a list");
        for (const auto& in : *it) {
            if (!in.is_object()) throw DescriptionError("each input is an object {\"at\": seconds, \"action\": name}");
            TimedInput t{get<double>(in, "at", 0), get<std::string>(in, "action", "")};
            if (!std::isfinite(t.at) || t.at < 0) throw DescriptionError("an input's \"at\" must be a time from 0 on");
            if (std::find(std::begin(kActions), std::end(kActions), t.action) == std::end(kActions))
                throw DescriptionError("unknown input action \"" + t.action + "\"");
            d.inputs.push_back(t);
        }
        std::stable_sort(d.inputs.begin(), d.inputs.end(), [](auto& a, auto& b) { return a.at < b.at; });
    }
    return d;
}

} // namespace sim
