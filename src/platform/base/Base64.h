#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace wd {

// Bytes as text of the standard alphabet with padding (RFC 4648), and back.
class Base64 {
public:
    static std::string encode(std::string_view bytes);
    // Nothing when `text` is not such a text (a wrong letter, a wrong length, misplaced padding).
    static std::optional<std::string> decode(std::string_view text);
};

} // namespace wd
