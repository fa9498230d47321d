/*
 * Picks the data folder from the override or the environment, creates it, proves it writable and
 * keeps it for the whole process. path() returns an empty string until prepare() succeeds or set()
 * is called.
 */
#include "platform/base/DataFolder.h"

#include "platform/base/AtomicFile.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace wd {
namespace {
std::string& current() {
    static std::string p;
    return p;
}
} // namespace

std::optional<std::string> DataFolder::prepare(const std::optional<std::string>& override, std::string* error) {
    std::string folder;
    // An empty override counts as not given.
    if (override && !override->empty()) {
        folder = *override;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        folder = std::string(xdg) + "/wreckdoll";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::string(home) + "/.local/share/wreckdoll";
    } else {
        if (error) *error = "no data folder: set --data-dir, XDG_DATA_HOME or HOME";
        return std::nullopt;
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!AtomicFile::ensureDirectory(folder, error)) return std::nullopt;
    // Writing a real file tests what permission bits alone cannot show, such as a full disk.
    std::string probe = folder + "/.write-test";
    std::string why;
    if (!AtomicFile::write(probe, "ok", &why)) {
        if (error) *error = "data folder " + folder + " is not writable (" + why + ")";
        return std::nullopt;
    }
    ::unlink(probe.c_str());
    std::error_code ec;
    // An absolute path still holds if the working directory changes later. Normalising turns
    // "/a/b/../c" into "/a/c" but may leave a trailing slash, so slashes are stripped again.
    folder = std::filesystem::absolute(folder, ec).lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Stored last, so a failed prepare() leaves the earlier folder in force.
    current() = folder;
    return folder;
}

const std::string& DataFolder::path() { return current(); }
void DataFolder::set(const std::string& path) { current() = path; }

} // namespace wd
