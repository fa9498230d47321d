/*
 * Loads content files and reads typed members out of their JSON, so that bad data ends in a
 * ContentError. readJsonFile parses what readTextFile returns, and the member readers work on an
 * object that is already parsed, opening their messages with the caller's `what`.
 */
#include "content/JsonFile.h"

#include <fstream>
#include <sstream>

namespace content {

std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError("Cannot read " + path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

nlohmann::json readJsonFile(const std::string& path) {
    // The last argument turns parse exceptions off: bad syntax yields a discarded value, which the
    // next line reports together with a top level that is no object, such as an array.
    nlohmann::json j = nlohmann::json::parse(readTextFile(path), nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw ContentError(path + " is not a JSON object");
    return j;
}

wd::Vec2 vec2(const nlohmann::json& j, const char* key, const std::string& what) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        throw ContentError(what + ": \"" + key + "\" must be a pair of numbers");
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

wd::Color color(const nlohmann::json& j, const char* key, const std::string& what) {
    auto it = j.find(key);
    std::optional<wd::Color> c;
    // c stays empty when the member is missing or no string, so those cases share the one error
    // below.
    if (it != j.end() && it->is_string()) c = wd::Color::fromHex(it->get<std::string>());
    if (!c) throw ContentError(what + ": \"" + key + "\" must be a colour \"RRGGBB\"");
    return *c;
}

float number(const nlohmann::json& j, const char* key, const std::string& what, std::optional<float> fallback) {
    auto it = j.find(key);
    // The fallback stands in for an absent member only; a present one of another type, null
    // included, still throws.
    if (it == j.end() && fallback) return *fallback;
    if (it == j.end() || !it->is_number()) throw ContentError(what + ": \"" + key + "\" must be a number");
    return it->get<float>();
}

std::string text(const nlohmann::json& j, const char* key, const std::string& what, std::optional<std::string> fallback) {
    auto it = j.find(key);
    if (it == j.end() && fallback) return *fallback;
    if (it == j.end() || !it->is_string()) throw ContentError(what + ": \"" + key + "\" must be a string");
    return it->get<std::string>();
}

} // namespace content
