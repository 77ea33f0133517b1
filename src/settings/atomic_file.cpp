/*
 * Builds the new content in a temporary sibling and swaps it in with one rename. The order of
 * steps carries the guarantee: permissions and data go in first, then the flush, the close and the
 * rename. A step that fails before the rename takes effect removes the temporary file and reports
 * the errno of the original error, not of the cleanup.
 */
#include "settings/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorl {

namespace {

// The step that failed and the system's reason (errno).
TResult SystemFailure(const std::string& what) {
    // Reads errno, so it must still hold the failed call's value; cleanup code restores it first.
    return TResult::Failure(what + ": " + std::strerror(errno));
}

// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

TResult WriteFileAtomically(const std::string& path, std::string_view bytes) {
    // Staying in the same folder keeps the rename within one file system. mkstemp overwrites the
    // X's in place, so temp then holds the real name.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return SystemFailure(path);
    auto abandon = [&](const std::string& what) {
        const int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return SystemFailure(what);
    };
    // mkstemp creates the file readable by its owner alone, so the mode has to be set explicitly.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    else
        ::fchmod(fd, 0644);
    // write may take fewer bytes than offered: after 4096 of 10000, the next call starts at 4096
    // with 5904 left.
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(temp);
        }
        done += static_cast<size_t>(n);
    }
    // Renaming before the data is on disk could leave the final name on incomplete content after a
    // crash.
    if (::fsync(fd) != 0) return abandon(temp);
    // abandon is not used from here on, since it would close fd a second time.
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return SystemFailure(temp);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return SystemFailure(path);
    }
    // The rename itself lives in the folder: flush that too (best effort).
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return TResult::Success();
}

} // namespace quorl
