#include "FileJson.h"

#include <cstring>
#include <stdexcept>

using json = nlohmann::ordered_json;

namespace FileJson {
namespace {

const char* kKinds[] = {"unspecified", "utc", "local", "local-ambiguous"};

json time(wd::nrbf::DateTime t) { return {{"ticks", t.ticks()}, {"kind", kKinds[t.kind()]}}; }
wd::nrbf::DateTime time(const json& j) {
    std::string kind = j.at("kind").get<std::string>();
    for (int k = 0; k < 4; ++k)
        if (kind == kKinds[k]) return wd::nrbf::DateTime::fromTicks(j.at("ticks").get<int64_t>(), k);
    throw std::runtime_error("unknown time kind " + kind);
}

json vec(CustomVector2 v) { return {v.X, v.Y}; }
json vec(CustomVector3 v) { return {v.X, v.Y, v.Z}; }
CustomVector2 vec2(const json& j) { return {j.at(0).get<float>(), j.at(1).get<float>()}; }
CustomVector3 vec3(const json& j) { return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()}; }

const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(const std::vector<uint8_t>& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += kBase64[n >> 18 & 63];
        out += kBase64[n >> 12 & 63];
        out += i + 1 < bytes.size() ? kBase64[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kBase64[n & 63] : '=';
    }
    return out;
}

std::vector<uint8_t> unbase64(const std::string& text) {
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        const char* at = std::strchr(kBase64, c);
        if (!at || c == 0) throw std::runtime_error("image is not base64");
        acc = acc << 6 | uint32_t(at - kBase64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(acc >> bits));
        }
    }
    return out;
}

json parameter(const ReplayParameter& p) {
    struct Visitor {
        json operator()(std::monostate) { return nullptr; }
        json operator()(bool v) { return {{"bool", v}}; }
        json operator()(int32_t v) { return {{"int32", v}}; }
        json operator()(int64_t v) { return {{"int64", v}}; }
        json operator()(float v) { return {{"single", v}}; }
        json operator()(double v) { return {{"double", v}}; }
        json operator()(const std::string& v) { return {{"string", v}}; }
        json operator()(CustomVector2 v) { return {{"vector2", vec(v)}}; }
        json operator()(CustomVector3 v) { return {{"vector3", vec(v)}}; }
    };
    return std::visit(Visitor{}, p);
}

ReplayParameter parameter(const json& j) {
    if (j.is_null()) return std::monostate{};
    if (j.contains("bool")) return j["bool"].get<bool>();
    if (j.contains("int32")) return j["int32"].get<int32_t>();
    if (j.contains("int64")) return j["int64"].get<int64_t>();
    if (j.contains("single")) return j["single"].get<float>();
    if (j.contains("double")) return j["double"].get<double>();
    if (j.contains("string")) return j["string"].get<std::string>();
    if (j.contains("vector2")) return vec2(j["vector2"]);
    if (j.contains("vector3")) return vec3(j["vector3"]);
    throw std::runtime_error("unknown method parameter " + j.dump());
}

} // namespace

json toJson(const EditorMap& m) {
    json objects = json::array();
    for (const auto& p : m.param)
        objects.push_back({{"id", p.id}, {"objectName", p.objectName}, {"pos", vec(p.pos)}, {"angle", p.angle},
                           {"baseScale", vec(p.baseScale)}, {"scale", vec(p.scale)}, {"isStaticObject", p.isStaticObject},
                           {"speed", p.speed}});
    return {{"time", time(m.time)},       {"mapName", m.mapName},  {"param", objects},           {"dollPostion", vec(m.dollPostion)},
            {"camPos", vec(m.camPos)},    {"camOrthor", m.camOrthor}, {"boundX", vec(m.boundX)}, {"boundY", vec(m.boundY)},
            {"image", base64(m.image)},   {"isInvalid", m.isInvalid}, {"canUpload", m.canUpload}};
}

EditorMap levelFromJson(const json& j) {
    EditorMap m;
    m.time = time(j.at("time"));
    m.mapName = j.at("mapName").get<std::string>();
    for (const auto& o : j.at("param")) {
        EditorObjectParameter p;
        p.id = o.at("id").get<int32_t>();
        p.objectName = o.at("objectName").get<std::string>();
        p.pos = vec2(o.at("pos"));
        p.angle = o.at("angle").get<float>();
        p.baseScale = vec3(o.at("baseScale"));
        p.scale = vec3(o.at("scale"));
        p.isStaticObject = o.at("isStaticObject").get<bool>();
        p.speed = o.at("speed").get<int32_t>();
        m.param.push_back(std::move(p));
    }
    m.dollPostion = vec2(j.at("dollPostion"));
    m.camPos = vec2(j.at("camPos"));
    m.camOrthor = j.at("camOrthor").get<float>();
    m.boundX = vec2(j.at("boundX"));
    m.boundY = vec2(j.at("boundY"));
    m.image = unbase64(j.at("image").get<std::string>());
    m.isInvalid = j.at("isInvalid").get<bool>();
    m.canUpload = j.at("canUpload").get<bool>();
    return m;
}

json toJson(const Replay& r) {
    json curves = json::array(), events = json::array();
    for (const auto& c : r.Curves) {
        json keys = json::array();
        for (const auto& k : c.Keys) keys.push_back({k.Time, k.Value});
        json type = c.Type.fullName.empty() ? json(nullptr) : json{{"name", c.Type.fullName}, {"library", c.Type.library}};
        curves.push_back({{"path", c.GameObjectPath}, {"type", type}, {"property", c.PropertyName}, {"keys", keys}});
    }
    for (const auto& e : r.Events)
        events.push_back({{"time", e.Time}, {"path", e.GameObjectPath}, {"method", e.MethodName}, {"parameter", parameter(e.MethodParameter)}});
    return {{"curves", curves}, {"events", events}};
}

Replay replayFromJson(const json& j) {
    Replay r;
    for (const auto& c : j.at("curves")) {
        ReplayCurve curve;
        curve.GameObjectPath = c.at("path").get<std::string>();
        if (!c.at("type").is_null()) curve.Type = {c["type"].at("name").get<std::string>(), c["type"].at("library").get<std::string>()};
        curve.PropertyName = c.at("property").get<std::string>();
        for (const auto& k : c.at("keys")) curve.Keys.push_back({k.at(0).get<float>(), k.at(1).get<float>()});
        r.Curves.push_back(std::move(curve));
    }
    for (const auto& e : j.at("events"))
        r.Events.push_back({e.at("time").get<float>(), e.at("path").get<std::string>(), e.at("method").get<std::string>(),
                            parameter(e.at("parameter"))});
    return r;
}

json toJson(const DismountData& d) {
    return {{"Time", time(d.Time)},
            {"LevelName", d.LevelName ? json(*d.LevelName) : json(nullptr)},
            {"DollName", d.DollName},
            {"VehicleName", d.VehicleName},
            {"PosePrefix", d.PosePrefix},
            {"PoseIndex", d.PoseIndex},
            {"KitName", d.KitName},
            {"PropNames", d.PropNames},
            {"SpawnedIds", d.SpawnedIds},
            {"Score", d.Score}};
}

DismountData summaryFromJson(const json& j) {
    DismountData d;
    d.Time = time(j.at("Time"));
    if (!j.at("LevelName").is_null()) d.LevelName = j["LevelName"].get<std::string>();
    d.DollName = j.at("DollName").get<std::string>();
    d.VehicleName = j.at("VehicleName").get<std::string>();
    d.PosePrefix = j.at("PosePrefix").get<std::string>();
    d.PoseIndex = j.at("PoseIndex").get<int32_t>();
    d.KitName = j.at("KitName").get<std::string>();
    d.PropNames = j.at("PropNames").get<std::vector<std::string>>();
    d.SpawnedIds = j.at("SpawnedIds").get<std::vector<int32_t>>();
    d.Score = j.at("Score").get<float>();
    return d;
}

} // namespace FileJson
