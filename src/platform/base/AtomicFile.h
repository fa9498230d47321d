#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace wd {

// Whole-file reads and writes. A write goes to a temporary file beside the target, is flushed to
// disk and renamed over it, so a failed write (full disk, crash) never destroys the previous file.
class AtomicFile {
public:
    // True on success; on failure the previous file is untouched, `error` says why and
    // `errorNumber` holds the system's code for it (ENOSPC, EACCES...).
    static bool write(const std::string& path, std::string_view bytes, std::string* error = nullptr, int* errorNumber = nullptr);
    // The whole file, or nothing when it cannot be read (`error` says why).
    static std::optional<std::string> read(const std::string& path, std::string* error = nullptr,
                                           size_t maxBytes = size_t(1) << 31);
    // Creates the folder and its parents; true if it exists afterwards.
    static bool ensureDirectory(const std::string& path, std::string* error = nullptr);
};

} // namespace wd
