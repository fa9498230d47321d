#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wd::cloud {

// A slash-separated path of collections and documents: "user/abc" (a document), "user" (a
// collection), "leadearboard/data/season3/top_score/Double Stairs/abc" (a document). Segments are
// checked before anything else sees them: no empty, "." or ".." segments, no control characters,
// no backslash, valid UTF-8, bounded length and depth.
class DocumentPath {
public:
    static constexpr size_t kMaxSegmentBytes = 160;
    static constexpr size_t kMaxSegments = 8;
    static constexpr size_t kMaxPathBytes = 512;

    // Nothing and a reason when `text` is not a valid path.
    static std::optional<DocumentPath> parse(std::string_view text, std::string* error = nullptr);
    static bool validSegment(std::string_view segment);

    bool isDocument() const { return segments_.size() % 2 == 0; }
    bool isCollection() const { return !isDocument(); }
    const std::vector<std::string>& segments() const { return segments_; }
    size_t size() const { return segments_.size(); }
    const std::string& operator[](size_t i) const { return segments_[i]; }

    // For a document: the path of its collection and its id. For a collection: itself and "".
    std::string collection() const;
    const std::string& id() const;
    std::string text() const;
    DocumentPath child(const std::string& segment) const;

private:
    std::vector<std::string> segments_;
};

// The file store's paths follow the same segment rules (any depth up to the limit).
std::optional<std::vector<std::string>> parseFilePath(std::string_view text, std::string* error = nullptr);

bool isValidUtf8(std::string_view text);
// Valid UTF-8 without U+0000 (which PostgreSQL cannot store) and, when `singleLine`, without any
// control character (C0, DEL, C1) or bidirectional override, embedding or isolate: for names shown
// to other players.
bool isCleanText(std::string_view text, bool singleLine);

} // namespace wd::cloud
