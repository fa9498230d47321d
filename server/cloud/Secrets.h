#pragma once
#include <string>
#include <string_view>

namespace wd::cloud {

// Device tokens and the admin credential: random secrets, kept only as hashes (BLAKE2b through
// libsodium) and compared in constant time.
class Secrets {
public:
    // A fresh random secret in URL-safe text (256 bits).
    static std::string newToken();
    // The hex hash under which a secret is stored.
    static std::string hash(std::string_view secret);
    static bool equalHashes(const std::string& a, const std::string& b);
    // A random id of `length` letters and digits (server-chosen document ids).
    static std::string newId(size_t length = 20);
};

} // namespace wd::cloud
