#pragma once
#include "platform/core/Math.h"
#include "platform/render/Color.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace content {

// A content file that cannot be used; the message names the file and what is wrong, and where the
// fault is inside the file (a JSON pointer such as "/ground/1/from") when that is known.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ContentError(const std::string& file, const std::string& jsonPath, const std::string& reason);
    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return jsonPath_; }

private:
    std::string file_, jsonPath_;
};

std::string readTextFile(const std::string& path);
nlohmann::json readJsonFile(const std::string& path);

ContentError memberError(const nlohmann::json& j, const char* key, const std::string& what, const std::string& reason);

// While it lives, faults found in members of `document` (read from `file`) are reported with their
// place in the file. Scopes nest (a doll and its skeleton); the innermost one is asked first.
class JsonDocumentScope {
public:
    JsonDocumentScope(std::string file, const nlohmann::json& document);
    ~JsonDocumentScope();
    JsonDocumentScope(const JsonDocumentScope&) = delete;
    JsonDocumentScope& operator=(const JsonDocumentScope&) = delete;

private:
    friend ContentError memberError(const nlohmann::json&, const char*, const std::string&, const std::string&);
    std::string file_;
    const nlohmann::json* document_;
    JsonDocumentScope* outer_;
};

// The error for member `key` of `j`: located in its open document when `j` belongs to one,
// otherwise named by `what` as the builders give it.
ContentError memberError(const nlohmann::json& j, const char* key, const std::string& what, const std::string& reason);

// Member `key` of `j` itself (so faults inside it can be located), or an empty list (entries) or
// an empty object (fields) when it is absent.
const nlohmann::json& entries(const nlohmann::json& j, const char* key);
const nlohmann::json& fields(const nlohmann::json& j, const char* key);

// Typed reads of a member; a missing or mistyped member throws ContentError naming `what`.
wd::Vec2 vec2(const nlohmann::json& j, const char* key, const std::string& what);
wd::Color color(const nlohmann::json& j, const char* key, const std::string& what);
float number(const nlohmann::json& j, const char* key, const std::string& what, std::optional<float> fallback = {});
std::string text(const nlohmann::json& j, const char* key, const std::string& what, std::optional<std::string> fallback = {});

} // namespace content
