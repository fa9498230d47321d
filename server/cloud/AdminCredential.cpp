/*
 * Loads the admin credential from the environment, else from a token file, and keeps its hash with
 * a note of the source. `matches` hashes what a request presents and compares the two hashes.
 */
#include "server/cloud/AdminCredential.h"

#include "server/cloud/DataFolder.h"

#include "platform/base/AtomicFile.h"
#include "server/cloud/Secrets.h"

#include <sys/stat.h>

#include <cstdlib>

namespace wd::cloud {

std::optional<AdminCredential> AdminCredential::load(const std::string& dataFolder, std::string* error) {
    AdminCredential credential;
    if (const char* env = std::getenv(kEnvironment); env && *env) {
        credential.hash_ = Secrets::hash(env);
        credential.source_ = std::string("environment variable ") + kEnvironment;
        return credential;
    }
    std::string path = dataFolder + "/admin-token";
    std::string secret;
    if (auto existing = AtomicFile::read(path, nullptr, 4096)) {
        secret = *existing;
        while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r' || secret.back() == ' ')) secret.pop_back();
    }
    // A missing file and one holding just spaces or line ends both arrive here and get a fresh
    // token.
    if (secret.empty()) {
        if (!DataFolder::prepare(dataFolder, "", error)) return std::nullopt;
        secret = Secrets::newToken();
        // The umask is process-wide, so it is put back before the write's result is looked at, on
        // failure too.
        mode_t old = umask(077);
        bool written = AtomicFile::write(path, secret + "\n", error);
        umask(old);
        if (!written) return std::nullopt;
        chmod(path.c_str(), 0600);
    }
    credential.hash_ = Secrets::hash(secret);
    credential.source_ = "file " + path;
    return credential;
}

bool AdminCredential::matches(const std::string& presented) const {
    return !presented.empty() && Secrets::equalHashes(Secrets::hash(presented), hash_);
}

} // namespace wd::cloud
