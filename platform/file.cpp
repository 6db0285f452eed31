// File handles over POSIX descriptors. A handle is the descriptor number; the layer keeps a
// table of the descriptors it opened, so that a stale or foreign number (a handle closed
// twice, the standard streams) is refused instead of reaching another file.
#include "platform/file.h"
#include "platform/test_hook_state.h"

#include "platform/path.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {
FileLayer systemLayer;
FileLayer* activeLayer = &systemLayer;

namespace {

std::mutex handleMutex;
std::set<int> openHandles;
// Descriptors open for writing that hold the locks of handles open for reading only: over NFS
// an exclusive lock needs a descriptor that may write. Each is closed with its handle.
std::map<int, int> lockDescriptors;

bool known(HFILE file) {
    std::lock_guard lock(handleMutex);
    return openHandles.count(file) != 0;
}

// Registers a fresh descriptor as a handle; a descriptor beyond 16 bits cannot be one.
HFILE adopt(int fd) {
    if (fd < 0)
        return HFILE_ERROR;
    if (fd > INT16_MAX) {
        activeLayer->close(fd);
        errno = EMFILE;
        return HFILE_ERROR;
    }
    std::lock_guard lock(handleMutex);
    openHandles.insert(fd);
    return static_cast<HFILE>(fd);
}

int accessFlags(unsigned mode) {
    switch (mode & 3u) {
    case OF_READ:
        return O_RDONLY;
    case OF_WRITE:
        return O_WRONLY;
    case OF_READWRITE:
        return O_RDWR;
    default:
        return -1;
    }
}

// Opens a host file as DOS does: a directory is not a file. Every file the layer opens lies
// in a directory that others may write into, so a symbolic link in its place is not followed,
// and anything but a regular file (a FIFO, a socket, a device) is refused; the open itself
// does not wait for a FIFO's other end.
int openHost(const std::string& host, int flags, mode_t createMode) {
    if (host.empty()) {
        errno = ENOENT;
        return -1;
    }
    const int fd =
        activeLayer->open(host.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, createMode);
    if (fd < 0)
        return -1;
    // A file this open has just made is removed again when a later step fails, so a failure
    // leaves no empty file behind.
    const auto fail = [&](int error) {
        activeLayer->close(fd);
        if ((flags & O_EXCL) != 0)
            activeLayer->remove(host.c_str());
        errno = error;
        return -1;
    };
    struct stat st {};
    if (activeLayer->fstat(fd, &st) != 0)
        return fail(errno);
    if (!S_ISREG(st.st_mode))
        return fail(EACCES);
    const int status = fcntl(fd, F_GETFL);
    if (status == -1 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1)
        return fail(errno);
    return fd;
}

// Profiles and indexes are private data: new files are readable by their owner only.
constexpr mode_t privateMode = 0600;

WORD dosError(int error) {
    switch (error) {
    case ENOENT:
        return 2; // file not found
    case ENOTDIR:
        return 3; // path not found
    case EMFILE:
    case ENFILE:
        return 4; // too many open files
    default:
        return 5; // access denied
    }
}

} // namespace

int FileLayer::open(const char* path, int flags, unsigned mode) {
    int fd;
    do {
        fd = ::open(path, flags, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    return fd;
}

long FileLayer::read(int fd, void* buffer, unsigned long count) {
    char* bytes = static_cast<char*>(buffer);
    unsigned long done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Bytes that came before a failure are not handed on as a short read: that would read
        // as the end of the file, and a file cut short as damaged.
        if (n < 0)
            return -1;
        if (n == 0)
            break; // the end of the file
        done += static_cast<unsigned long>(n);
    }
    return static_cast<long>(done);
}

// Writes everything it can, retrying after signals; a short count means the disk took no more.
long FileLayer::write(int fd, const void* buffer, unsigned long count) {
    const char* bytes = static_cast<const char*>(buffer);
    unsigned long done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return done > 0 ? static_cast<long>(done) : -1;
        if (n == 0)
            break;
        done += static_cast<unsigned long>(n);
    }
    return static_cast<long>(done);
}

int FileLayer::flush(int fd) {
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : -1;
}

int FileLayer::close(int fd) {
    return ::close(fd) == 0 ? 0 : -1;
}

int FileLayer::fstat(int fd, struct stat* status) {
    return ::fstat(fd, status) == 0 ? 0 : -1;
}

int FileLayer::rename(const char* from, const char* to, bool replace) {
    if (replace)
        return ::rename(from, to) == 0 ? 0 : -1;
    if (renameNoReplace(from, to) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the flag: a hard link is made only where no name is, and the old
    // name then goes.
    if (link(from, to) != 0)
        return -1;
    ::unlink(from);
    return 0;
}

int FileLayer::remove(const char* path) {
    return ::unlink(path) == 0 ? 0 : -1;
}

int FileLayer::flushDirectory(const char* directory) {
    const int fd = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int result = FileLayer::flush(fd);
    ::close(fd);
    return result;
}

int FileLayer::status(const char* path, struct stat* result) {
    return ::lstat(path, result) == 0 ? 0 : -1;
}

int FileLayer::renameNoReplace(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0 ? 0 : -1;
}

int FileLayer::link(const char* from, const char* to) {
    return ::link(from, to) == 0 ? 0 : -1;
}

int FileLayer::changeMode(int fd, unsigned mode) {
    return ::fchmod(fd, static_cast<mode_t>(mode)) == 0 ? 0 : -1;
}

FileLayer& fileLayer() {
    return *activeLayer;
}

int flushHostDirectory(const std::string& hostPath) {
    const std::size_t slash = hostPath.rfind('/');
    const std::string directory = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : hostPath.substr(0, slash);
    return activeLayer->flushDirectory(directory.c_str());
}

NameKind nameKind(const char* path, long long* size) {
    std::string host = hostPath(path);
    struct stat st {};
    if (host.empty())
        return NameKind::missing;
    if (activeLayer->status(host.c_str(), &st) != 0)
        return errno == ENOENT ? NameKind::missing : NameKind::failed;
    if (!S_ISREG(st.st_mode))
        return NameKind::otherFile;
    if (size != nullptr)
        *size = static_cast<long long>(st.st_size);
    return NameKind::regularFile;
}

int16_t fileAttributes(const char* path) {
    std::string host = hostPath(path);
    struct stat st {};
    if (host.empty() || activeLayer->status(host.c_str(), &st) != 0)
        return -1;
    int16_t attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes |= 0x10; // directory
    else
        attributes |= 0x20; // archive: an ordinary file (or anything else that takes the name)
    if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0)
        attributes |= 0x01; // read-only
    return attributes;
}

bool isRegularFile(const char* path) {
    std::string host = hostPath(path);
    struct stat st {};
    return !host.empty() && activeLayer->status(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int16_t deleteFile(const char* path) {
    std::string host = hostPath(path);
    if (host.empty())
        return -1;
    return activeLayer->remove(host.c_str()) == 0 ? 0 : -1;
}

namespace {
int16_t renameHost(const char* from, const char* to) {
    std::string hostFrom = hostPath(from);
    std::string hostTo = hostPath(to);
    if (hostFrom.empty() || hostTo.empty())
        return -1;
    if (activeLayer->rename(hostFrom.c_str(), hostTo.c_str(), true) != 0)
        return -1;
    return flushHostDirectory(hostTo) == 0 ? 0 : 1;
}
} // namespace

int16_t renameFile(const char* from, const char* to) {
    return renameHost(from, to);
}

int16_t flushFile(HFILE file) {
    if (!known(file))
        return -1;
    return activeLayer->flush(file) == 0 ? 0 : -1;
}

int16_t flushDirectoryOf(const char* path) {
    std::string host = hostPath(path);
    if (host.empty())
        return -1;
    return flushHostDirectory(host) == 0 ? 0 : -1;
}

HFILE createNewFile(const char* path) {
    return adopt(openHost(hostPath(path), O_WRONLY | O_CREAT | O_EXCL, privateMode));
}

namespace {
// One try for the lock: 0 held, 1 held by another handle, -1 failed. A file system without
// flock is asked for an open-file lock of fcntl; one with neither kind of lock (or a handle
// that such a lock cannot cover) goes on unlocked, as there is nothing to wait for.
int tryLock(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return 0;
    if (errno == EWOULDBLOCK || errno == EINTR)
        return 1;
    if (errno != ENOLCK && errno != EOPNOTSUPP && errno != EINVAL && errno != EBADF)
        return -1;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &whole) == 0)
        return 0;
    if (errno == EAGAIN || errno == EACCES || errno == EINTR)
        return 1;
    return errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL || errno == EBADF ? 0 : -1;
}

// The descriptor that takes a handle's lock: the handle itself when it may write, else one
// opened for writing on the very same file (through the handle, so a rename meanwhile cannot
// give another file); the handle still when the file may not be written.
int lockDescriptorFor(int fd) {
    const int status = fcntl(fd, F_GETFL);
    if (status == -1 || (status & O_ACCMODE) != O_RDONLY)
        return fd;
    std::lock_guard lock(handleMutex);
    if (const auto found = lockDescriptors.find(fd); found != lockDescriptors.end())
        return found->second;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int writable = activeLayer->open(self.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (writable < 0)
        return fd;
    lockDescriptors[fd] = writable;
    return writable;
}
} // namespace

int16_t lockFile(HFILE file, const char* path, int32_t waitMilliseconds) {
    if (!known(file))
        return -1;
    const int holder = lockDescriptorFor(file);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
        const int result = tryLock(holder);
        if (result == 0)
            break;
        if (result < 0 || std::chrono::steady_clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A file replaced by a rename while this handle waited is no longer the one the path names.
    struct stat held {};
    struct stat named {};
    const std::string host = hostPath(path);
    if (activeLayer->fstat(file, &held) != 0 || host.empty() || lstat(host.c_str(), &named) != 0)
        return 1;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino ? 0 : 1;
}

long readBlock(HFILE file, void* buffer, unsigned long count) {
    if (!known(file) || (buffer == nullptr && count > 0))
        return -1;
    const long n = activeLayer->read(file, buffer, count);
    return n < 0 ? -1 : std::min(n, static_cast<long>(count));
}

long writeBlock(HFILE file, const void* buffer, unsigned long count) {
    if (!known(file) || (buffer == nullptr && count > 0))
        return -1;
    const long n = activeLayer->write(file, buffer, count);
    return n < 0 ? -1 : std::min(n, static_cast<long>(count));
}

} // namespace platform

HFILE _lopen(const char* path, int16_t mode) {
    int flags = platform::accessFlags(static_cast<unsigned>(mode));
    if (flags < 0)
        return HFILE_ERROR;
    return platform::adopt(platform::openHost(platform::hostPath(path), flags, 0));
}

HFILE _lclose(HFILE file) {
    {
        std::lock_guard lock(platform::handleMutex);
        if (platform::openHandles.erase(file) == 0)
            return HFILE_ERROR;
        // The handle's lock ends with it.
        if (const auto found = platform::lockDescriptors.find(file);
            found != platform::lockDescriptors.end()) {
            platform::activeLayer->close(found->second);
            platform::lockDescriptors.erase(found);
        }
    }
    // The descriptor is released even when close reports an error, so it is not retried.
    return platform::activeLayer->close(file) == 0 ? 0 : HFILE_ERROR;
}

UINT _lread(HFILE file, void* buffer, UINT count) {
    if (!platform::known(file) || (buffer == nullptr && count > 0))
        return static_cast<UINT>(-1);
    const long n = platform::activeLayer->read(file, buffer, count);
    if (n < 0)
        return static_cast<UINT>(-1);
    return static_cast<UINT>(n > count ? count : n);
}

UINT _lwrite(HFILE file, const void* buffer, UINT count) {
    if (!platform::known(file) || (buffer == nullptr && count > 0))
        return static_cast<UINT>(-1);
    long n = platform::activeLayer->write(file, buffer, count);
    if (n < 0)
        return static_cast<UINT>(-1);
    return static_cast<UINT>(n > count ? count : n);
}

LONG _llseek(HFILE file, LONG offset, int16_t origin) {
    if (!platform::known(file))
        return -1;
    int whence;
    switch (origin) {
    case 0:
        whence = SEEK_SET;
        break;
    case 1:
        whence = SEEK_CUR;
        break;
    case 2:
        whence = SEEK_END;
        break;
    default:
        return -1;
    }
    off_t position = ::lseek(file, static_cast<off_t>(offset), whence);
    // Positions are 32 bits wide; one beyond that cannot be reported.
    if (position < 0 || position > INT32_MAX)
        return -1;
    return static_cast<LONG>(position);
}

HFILE OpenFile(const char* path, OFSTRUCT* info, UINT style) {
    int flags = platform::accessFlags(style);
    if (flags < 0)
        flags = O_RDONLY;
    if (style & OF_CREATE)
        flags = (flags == O_RDONLY ? O_RDWR : flags) | O_CREAT | O_TRUNC;
    std::string host = platform::hostPath(path);
    int fd = platform::openHost(host, flags, platform::privateMode);
    if (info != nullptr) {
        std::memset(info, 0, sizeof *info);
        info->cBytes = static_cast<BYTE>(sizeof *info);
        info->fFixedDisk = 1;
        info->nErrCode = fd < 0 ? platform::dosError(errno) : 0;
        if (path != nullptr) {
            std::strncpy(info->szPathName, path, sizeof info->szPathName - 1);
        }
    }
    if (fd >= 0 && (style & OF_EXIST)) {
        // Only asks whether the file is there: the handle is closed again at once.
        platform::activeLayer->close(fd);
        return 0;
    }
    return platform::adopt(fd);
}
