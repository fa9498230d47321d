/*
 * Turns the text of a URL into the decoded values that routes read, looks those values up, and
 * builds JSON answers. Path and query share one percent-decoder, which gives up on the whole text
 * at a broken escape. Lookups return copies and an empty string for a missing name, so hasParam is
 * what tells an absent parameter from an empty one.
 */
#include "server/cloud/HttpMessage.h"

#include <nlohmann/json.hpp>

#include <strings.h>

namespace wd::cloud {

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> decode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Two more characters must follow the percent sign: in "%4" i + 2 equals the size and
            // decoding fails, while "%41" gives 4 * 16 + 1 = 65, the letter A.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += char(hi * 16 + lo);
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// The first match wins when a name is repeated. Sizes are compared before strncasecmp, so a mere
// prefix does not match and the view needs no terminator.
const std::string* find(const HttpFields& fields, std::string_view name, bool caseless) {
    for (const auto& [key, value] : fields)
        if (caseless ? key.size() == name.size() && strncasecmp(key.data(), name.data(), key.size()) == 0 : key == name)
            return &value;
    return nullptr;
}
} // namespace

std::string HttpRequest::header(std::string_view name) const {
    const std::string* v = find(headers, name, true);
    return v ? *v : std::string();
}

bool HttpRequest::hasParam(std::string_view name) const { return find(query, name, false) != nullptr; }

std::string HttpRequest::param(std::string_view name) const {
    const std::string* v = find(query, name, false);
    return v ? *v : std::string();
}

HttpResponse HttpResponse::json(int status, std::string body) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

HttpResponse HttpResponse::error(int status, std::string_view message) {
    return json(status, nlohmann::json{{"error", message}}.dump());
}

std::optional<std::string> decodeUrlPath(std::string_view text) { return decode(text, false); }

std::optional<HttpFields> decodeQuery(std::string_view text) {
    HttpFields out;
    size_t start = 0;
    // After a trailing '&' start equals the size, which find and substr accept; the empty pair is
    // then skipped.
    while (start <= text.size()) {
        size_t amp = text.find('&', start);
        std::string_view pair = text.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            // Splitting comes before decoding, so an escaped %26 or %3D stays inside its key or
            // value. The first '=' separates: "a=b=c" gives a and "b=c", and "flag" gives an empty
            // value.
            auto key = decode(pair.substr(0, eq), true);
            auto value = decode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1), true);
            if (!key || !value) return std::nullopt;
            out.emplace_back(std::move(*key), std::move(*value));
        }
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    return out;
}

std::string encodeUrlPath(std::string_view s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes from 0x80 up index hex correctly: 0xC3 becomes %C3.
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
            c == '~' || c == '/')
            out += char(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace wd::cloud
