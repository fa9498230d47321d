#include "server/cloud/DataFolder.h"

#include "platform/base/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wd::cloud {

bool DataFolder::prepare(const std::string& folder, const std::string& sqliteFile, std::string* error) {
    if (!AtomicFile::ensureDirectory(folder, error)) return false;
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        return false;
    };
    if (::chmod(folder.c_str(), 0700) != 0) return fail("cannot make " + folder + " private");
    if (sqliteFile.empty()) return true;
    int fd = ::open(sqliteFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot create " + sqliteFile);
    bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok || fail("cannot make " + sqliteFile + " private");
}

} // namespace wd::cloud
