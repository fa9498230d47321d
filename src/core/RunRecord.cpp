/*
 * Writes a run's setup and inputs as the JSON description it is replayed from, and supplies the
 * build's version text, "0.0" unless the build defines one.
 */
#include "core/RunRecord.h"

#ifndef WRECKDOLL_VERSION
#define WRECKDOLL_VERSION "0.0"
#endif

const std::string& RunRecord::thisVersion() {
    static const std::string version = WRECKDOLL_VERSION;
    return version;
}

nlohmann::json RunRecord::toJson() const {
    nlohmann::json j = {{"level", level},           {"doll", doll},   {"pose", pose},          {"power", power}, {"seed", seed},
                        {"slowMotion", slowMotion}, {"props", props}, {"version", gameVersion}};
    // Vehicle and kit get a key only when chosen; an empty doll is still written.
    if (!vehicle.empty()) j["vehicle"] = vehicle;
    if (!kit.empty()) j["kit"] = kit;
    nlohmann::json list = nlohmann::json::array();
    for (const Input& in : inputs) list.push_back({{"step", in.step}, {"action", in.action}});
    j["inputs"] = list;
    return j;
}
