#pragma once
#include <string>

namespace wd::cloud {

// The name a profile shows other players: trimmed of spaces at both ends, then 3 to 20
// characters (Unicode code points). Control and bidirectional characters are refused before this.
class PlayerName {
public:
    static constexpr size_t kMinCharacters = 3;
    static constexpr size_t kMaxCharacters = 20;

    // The trimmed name; ApiError(400) with a message the player can act on when it is too short
    // or too long.
    static std::string require(const std::string& name);
    static std::string trimmed(const std::string& name);
    static size_t characters(const std::string& utf8);
};

} // namespace wd::cloud
