#pragma once
#include <optional>
#include <string>

// Version texts such as "1.9" and "1.10.2": whole numbers separated by dots, compared number by
// number (1.10 is newer than 1.9; 1.5 and 1.5.0 are the same version).
class AppVersion {
public:
    // This build's version.
    static const std::string& current();
    static bool isVersion(const std::string& text);
    // Below zero when `a` is older than `b`, zero when the same, above zero when newer; nothing
    // when either is not a version.
    static std::optional<int> compare(const std::string& a, const std::string& b);
};
