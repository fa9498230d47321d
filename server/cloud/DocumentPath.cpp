/*
 * Turns slash-separated text into checked path segments and tests text for valid UTF-8. Document
 * paths and file paths go through one splitter, which puts each segment through the same check and
 * stops at the first failure with a reason. A parsed path keeps only its segments; the collection,
 * the id and the full text are rebuilt from them on request, and their number decides between
 * document and collection.
 */
#include "server/cloud/DocumentPath.h"

namespace wd::cloud {

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end is refused before its bytes are read: a two-byte lead at
        // index 4 of a 5-byte text gives 4 + 1 >= 5.
        if (i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3F);
        }
        // Each code point has one accepted spelling: C0 80 decodes to 0, which is below 0x80, so
        // this longer form of U+0000 fails here.
        if ((extra == 1 && code < 0x80) || (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool isCleanText(std::string_view text, bool singleLine) {
    if (!isValidUtf8(text)) return false;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The validity check has already proved each sequence whole, so the lead byte alone gives
        // the length and no bounds test is needed.
        size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        uint32_t code = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if (code == 0) return false;
        if (!singleLine) continue;
        bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
        bool bidi = (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) || code == 0x200E ||
                    code == 0x200F || code == 0x061C;
        if (control || bidi) return false;
    }
    return true;
}

bool DocumentPath::validSegment(std::string_view s) {
    if (s.empty() || s.size() > kMaxSegmentBytes || s == "." || s == "..") return false;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    }
    if (s.front() == ' ' || s.back() == ' ') return false;
    return isValidUtf8(s);
}

namespace {
std::optional<std::vector<std::string>> split(std::string_view text, std::string* error) {
    auto failWith = [&](const char* why) -> std::optional<std::vector<std::string>> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (text.empty()) return failWith("Empty path");
    if (text.size() > DocumentPath::kMaxPathBytes) return failWith("Path too long");
    std::vector<std::string> segments;
    size_t start = 0;
    while (true) {
        size_t slash = text.find('/', start);
        // An empty segment fails the check, so a leading, doubled or trailing slash does too:
        // "user/" yields "user" and then "".
        std::string_view segment = text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!DocumentPath::validSegment(segment)) return failWith("Invalid path segment");
        segments.emplace_back(segment);
        // Tested after the push, so the eighth segment passes and the ninth is refused.
        if (segments.size() > DocumentPath::kMaxSegments) return failWith("Path too deep");
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return segments;
}
} // namespace

std::optional<DocumentPath> DocumentPath::parse(std::string_view text, std::string* error) {
    auto segments = split(text, error);
    if (!segments) return std::nullopt;
    DocumentPath p;
    p.segments_ = std::move(*segments);
    return p;
}

std::optional<std::vector<std::string>> parseFilePath(std::string_view text, std::string* error) { return split(text, error); }

std::string DocumentPath::collection() const {
    size_t n = isDocument() ? segments_.size() - 1 : segments_.size();
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        if (i) out += '/';
        out += segments_[i];
    }
    return out;
}

const std::string& DocumentPath::id() const {
    // The method returns a reference, so the empty id must be an object that outlives the call.
    static const std::string empty;
    return isDocument() ? segments_.back() : empty;
}

std::string DocumentPath::text() const {
    std::string out;
    for (size_t i = 0; i < segments_.size(); ++i) {
        if (i) out += '/';
        out += segments_[i];
    }
    return out;
}

// Adds the segment as given to a copy. One more segment turns a collection path into a document
// path, and the reverse.
DocumentPath DocumentPath::child(const std::string& segment) const {
    DocumentPath p = *this;
    p.segments_.push_back(segment);
    return p;
}

} // namespace wd::cloud
