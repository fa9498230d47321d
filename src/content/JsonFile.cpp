/*
 * Reads files and typed JSON members, and turns faults into a `ContentError` that says where they
 * are. The typed readers hand a failing member to `memberError`, which searches the open
 * `JsonDocumentScope`s of the thread for the node by its address. Callers must therefore pass
 * references into the open document: a copied node is not found, and the message falls back to
 * `what`.
 */
#include "content/JsonFile.h"

#include <fstream>
#include <sstream>

namespace content {
namespace {

// Head of a chain of scopes linked through `outer_`, one chain per thread; null when none is open.
thread_local JsonDocumentScope* innermostScope = nullptr;

// Escapes a key for a JSON pointer in one pass, so the added tildes are not escaped again: "a/b~c"
// becomes "a~1b~0c".
std::string escapePointerToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// The JSON pointer of `node` inside `root`, found by its address; empty when it is not there.
bool pointerTo(const nlohmann::json& root, const nlohmann::json* node, std::string& path) {
    // Addresses are compared, not values, so of two equal entries the right one is reported.
    if (&root == node) return true;
    const size_t mark = path.size();
    if (root.is_object()) {
        for (auto it = root.begin(); it != root.end(); ++it) {
            path += "/" + escapePointerToken(it.key());
            if (pointerTo(*it, node, path)) return true;
            // `path` is shared by the whole search, so a failed branch is cut off before the next:
            // "/ground/0" goes back to "/ground" before "/1" is tried.
            path.resize(mark);
        }
    } else if (root.is_array()) {
        for (size_t i = 0; i < root.size(); ++i) {
            path += "/" + std::to_string(i);
            if (pointerTo(root[i], node, path)) return true;
            path.resize(mark);
        }
    }
    return false;
}

} // namespace

ContentError::ContentError(const std::string& file, const std::string& jsonPath, const std::string& reason)
    : std::runtime_error(file + (jsonPath.empty() ? "" : " at " + jsonPath) + ": " + reason), file_(file), jsonPath_(jsonPath) {}

// Keeps a pointer to `document`, which has to outlive the scope.
JsonDocumentScope::JsonDocumentScope(std::string file, const nlohmann::json& document)
    : file_(std::move(file)), document_(&document), outer_(innermostScope) {
    innermostScope = this;
}

// Scopes must end in the reverse order of their creation, as local variables do.
JsonDocumentScope::~JsonDocumentScope() { innermostScope = outer_; }

ContentError memberError(const nlohmann::json& j, const char* key, const std::string& what, const std::string& reason) {
    for (const JsonDocumentScope* scope = innermostScope; scope; scope = scope->outer_) {
        std::string path;
        // The key is appended even if the member is absent, so a missing "mass" in the body is
        // reported at "/body/mass".
        if (pointerTo(*scope->document_, &j, path))
            return ContentError(scope->file_, path + "/" + escapePointerToken(key), reason);
    }
    return ContentError(what + ": \"" + key + "\" " + reason);
}

std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // This form sets the message alone; `file()` and `jsonPath()` stay empty.
    if (!in) throw ContentError("Cannot read " + path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

nlohmann::json readJsonFile(const std::string& path) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(readTextFile(path));
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own words say where: "parse error at line 3, column 7: ..."
        throw ContentError(path, "", std::string("not valid JSON (") + e.what() + ")");
    }
    if (!j.is_object()) throw ContentError(path, "", "not a JSON object");
    return j;
}

const nlohmann::json& entries(const nlohmann::json& j, const char* key) {
    // Static, so the returned reference stays valid after the call.
    static const nlohmann::json empty = nlohmann::json::array();
    auto it = j.find(key);
    return it == j.end() ? empty : *it;
}

const nlohmann::json& fields(const nlohmann::json& j, const char* key) {
    static const nlohmann::json empty = nlohmann::json::object();
    auto it = j.find(key);
    return it == j.end() ? empty : *it;
}

wd::Vec2 vec2(const nlohmann::json& j, const char* key, const std::string& what) {
    auto it = j.find(key);
    // The size is tested before the elements are read; integers count as numbers too.
    if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        throw memberError(j, key, what, "must be a pair of numbers");
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

wd::Color color(const nlohmann::json& j, const char* key, const std::string& what) {
    auto it = j.find(key);
    std::optional<wd::Color> c;
    if (it != j.end() && it->is_string()) c = wd::Color::fromHex(it->get<std::string>());
    if (!c) throw memberError(j, key, what, "must be a colour \"RRGGBB\"");
    return *c;
}

float number(const nlohmann::json& j, const char* key, const std::string& what, std::optional<float> fallback) {
    auto it = j.find(key);
    // The fallback covers an absent member only; a null or a mistyped one still throws.
    if (it == j.end() && fallback) return *fallback;
    if (it == j.end() || !it->is_number()) throw memberError(j, key, what, "must be a number");
    return it->get<float>();
}

std::string text(const nlohmann::json& j, const char* key, const std::string& what, std::optional<std::string> fallback) {
    auto it = j.find(key);
    if (it == j.end() && fallback) return *fallback;
    if (it == j.end() || !it->is_string()) throw memberError(j, key, what, "must be a string");
    return it->get<std::string>();
}

} // namespace content
