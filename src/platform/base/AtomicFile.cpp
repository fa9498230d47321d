/*
 * Reads whole files and replaces them in one step. A write goes to a temporary file beside the
 * target, is flushed to disk and then renamed over it, so the target holds either its old bytes or
 * all the new ones. Every failure after the temporary file is created removes it again. Errors
 * come back as text, and from write also as an errno value if asked for.
 */
#include "platform/base/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace wd {
namespace {

// Takes the error number as an argument because close and unlink, called before reporting, may
// change errno.
void setError(std::string* error, const std::string& what, const std::string& path, int err) {
    if (!error) return;
    error->assign(what).append(" ").append(path).append(": ").append(std::strerror(err));
}

// "run.rpl" becomes something like "run.rpl.tmp4711.123456789". The process id and random number
// keep simultaneous writers apart, and the shared folder keeps the rename within one file system.
std::string temporaryNameFor(const std::string& path) {
    static thread_local std::mt19937_64 gen{std::random_device{}()};
    std::string name = path;
    name.append(".tmp").append(std::to_string(::getpid())).append(".").append(std::to_string(gen() % 1000000000ULL));
    return name;
}

} // namespace

bool AtomicFile::write(const std::string& path, std::string_view bytes, std::string* error, int* errorNumber) {
    auto fail = [&](const char* what, const std::string& where, int err) {
        setError(error, what, where, err);
        if (errorNumber) *errorNumber = err;
        return false;
    };
    const std::string tmp = temporaryNameFor(path);
    // The target ends up with this new file's permissions, 0644 less the umask, not those of the
    // file it replaces.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create", tmp, errno);
    size_t done = 0;
    while (done < bytes.size()) {
        // One call may take only part of the data: of 10000 bytes it may write 4096, and the next
        // round sends the other 5904.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // Interrupted by a signal before writing anything, so the same range is tried again.
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("cannot write", path, err);
        }
        done += size_t(n);
    }
    // Must come before the rename; otherwise a crash could leave the new name pointing at data
    // that never reached the disk.
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("cannot flush", path, err);
    }
    // Some file systems report a late write error only here, while the old file can still be kept.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot close", path, err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot replace", path, err);
    }
    // Make the rename itself durable.
    std::string dir = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent path; its folder is the current one.
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported, since the new contents are already in place under the name.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<std::string> AtomicFile::read(const std::string& path, std::string* error, size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, "cannot open", path, errno);
        return std::nullopt;
    }
    struct stat st {};
    // Checks the opened descriptor rather than the path, so the type and size belong to the very
    // file that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = std::string("not a regular file: ").append(path);
        return std::nullopt;
    }
    // A file of exactly maxBytes is accepted.
    if (size_t(st.st_size) > maxBytes) {
        ::close(fd);
        if (error) *error = std::string("file too large: ").append(path);
        return std::nullopt;
    }
    std::string out;
    out.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            setError(error, "cannot read", path, err);
            return std::nullopt;
        }
        // The file became shorter after its size was taken; the resize below trims the result to
        // what was read.
        if (n == 0) break;
        done += size_t(n);
    }
    out.resize(done);
    ::close(fd);
    return out;
}

bool AtomicFile::ensureDirectory(const std::string& path, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Success depends on the folder being there afterwards, so one that already existed is fine.
    // `ec` only adds detail to the message.
    if (std::filesystem::is_directory(path)) return true;
    if (!error) return false;
    error->assign("cannot create folder ").append(path);
    if (ec) error->append(": ").append(ec.message());
    return false;
}

} // namespace wd
