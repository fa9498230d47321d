#pragma once
#include <optional>
#include <string>

namespace wd {

// The game's persistent data folder: `--data-dir` when given, else $XDG_DATA_HOME/wreckdoll, else
// ~/.local/share/wreckdoll. Checked writable at start-up.
class DataFolder {
public:
    // Resolves, creates and probes the folder; nothing and a message when it cannot be used.
    static std::optional<std::string> prepare(const std::optional<std::string>& override, std::string* error);
    // The folder of this process (set by prepare or set), without a trailing slash.
    static const std::string& path();
    static void set(const std::string& path);
};

} // namespace wd
