#pragma once
#include <optional>
#include <string>

namespace wd::cloud {

// The admin credential: the environment variable WRECKDOLL_CLOUD_ADMIN_TOKEN when set, else the
// file "admin-token" under the data folder, created with a random value (mode 0600) on first use.
// Only its hash is kept in memory; requests compare hashes in constant time.
class AdminCredential {
public:
    static constexpr const char* kEnvironment = "WRECKDOLL_CLOUD_ADMIN_TOKEN";

    // Nothing and a message when the file can neither be read nor created.
    static std::optional<AdminCredential> load(const std::string& dataFolder, std::string* error);
    bool matches(const std::string& presented) const;
    const std::string& source() const { return source_; }

private:
    std::string hash_;
    std::string source_;
};

} // namespace wd::cloud
