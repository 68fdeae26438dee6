// The file system seam on POSIX systems (Linux, macOS).
#include "FileSystem.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/xattr.h>
#endif

namespace kelvadrin::os {
namespace {

int descriptor(const File& file) noexcept
{
    return static_cast<int>(file.handle());
}

std::int64_t nanoseconds(const struct timespec& time) noexcept
{
    return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

const struct timespec& modification_time(const struct stat& status) noexcept
{
#if defined(__APPLE__)
    return status.st_mtimespec;
#else
    return status.st_mtim;
#endif
}

File open_file(const std::filesystem::path& name, int flags, mode_t mode = 0) noexcept
{
    int fd = -1;
    do
        fd = ::open(name.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return File(fd);
}

std::optional<FileIdentity> identity_from(const struct stat& status) noexcept
{
    FileIdentity identity;
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.file = static_cast<std::uint64_t>(status.st_ino);
    identity.size = static_cast<std::uint64_t>(status.st_size);
    identity.modified = nanoseconds(modification_time(status));
    identity.folder = S_ISDIR(status.st_mode);
    return identity;
}

#if defined(__linux__)
// A value of an extended attribute; empty with `ok` false when it cannot be had.
template <class Get> std::string attribute_value(const Get& get, bool& ok)
{
    std::string value;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            break;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = get(value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            ok = true;
            return value;
        }
        if (errno != ERANGE) // ERANGE: it grew meanwhile
            break;
    }
    ok = false;
    return {};
}

// Every extended attribute of `model`, its access control list among them,
// onto the file. A list whose owning-group entry would now name another
// group is not copied, and fails the copy.
bool copy_extended_attributes(int fd, const char* model, bool group_kept)
{
    bool ok = false;
    const std::string names
        = attribute_value([&](char* data, std::size_t size) { return ::listxattr(model, data, size); }, ok);
    if (!ok)
        return errno == ENOTSUP; // a file system without them
    for (const char* name = names.c_str(); name < names.c_str() + names.size();
         name += std::strlen(name) + 1) {
        if (!group_kept && std::strcmp(name, "system.posix_acl_access") == 0)
            return false;
        const std::string value = attribute_value(
            [&](char* data, std::size_t size) { return ::getxattr(model, name, data, size); }, ok);
        if (!ok)
            return false;
        bool has = false;
        const std::string current = attribute_value(
            [&](char* data, std::size_t size) { return ::fgetxattr(fd, name, data, size); }, has);
        if ((!has || current != value) && ::fsetxattr(fd, name, value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}
#endif

// Temporary files to remove should the program be ended by a signal: fixed
// room, as the signal's handler may not allocate.
struct Slot {
    std::atomic<int> state{0}; // 0 free, 1 being filled, 2 holding a name
    char name[PATH_MAX];
};
Slot slots[64];
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void remove_and_end(int signal)
{
    for (Slot& slot : slots) {
        if (slot.state.load() == 2)
            ::unlink(slot.name);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Only where the signal would end the program anyway: a program's own
// handler, or a signal it ignores (nohup), is left as it is.
void handle_ending_signals() noexcept
{
    static std::atomic<bool> done{false};
    if (done.exchange(true))
        return;
    for (const int signal : ending_signals) {
        struct sigaction current { };
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction action { };
        action.sa_handler = remove_and_end;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

Kind kind_of(const std::filesystem::path& name) noexcept
{
    struct stat status { };
    if (::stat(name.c_str(), &status) != 0)
        return errno == ELOOP ? Kind::loop : Kind::missing;
    if (S_ISREG(status.st_mode))
        return Kind::regular;
    return S_ISDIR(status.st_mode) ? Kind::folder : Kind::other;
}

bool is_device_name(const std::filesystem::path&) noexcept
{
    return false;
}

std::int64_t File::read(char* data, std::size_t size) noexcept
{
    for (;;) {
        const ssize_t got = ::read(descriptor(*this), data, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool File::write(const char* data, std::size_t size) noexcept
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor(*this), data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::int64_t File::read_at(char* data, std::size_t size, std::uint64_t offset) noexcept
{
    for (;;) {
        const ssize_t got = ::pread(descriptor(*this), data, size, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool File::seek(std::uint64_t offset) noexcept
{
    return ::lseek(descriptor(*this), static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

bool File::flush_to_disk() noexcept
{
    return ::fsync(descriptor(*this)) == 0;
}

bool File::close() noexcept
{
    if (handle_ < 0)
        return true;
    // The descriptor is gone whatever close says, so it is never retried.
    const int result = ::close(descriptor(*this));
    handle_ = -1;
    return result == 0 || errno == EINTR;
}

bool File::reserve(std::uint64_t size) noexcept
{
    return size == 0 || ::posix_fallocate(descriptor(*this), 0, static_cast<off_t>(size)) == 0;
}

bool File::set_size(std::uint64_t size) noexcept
{
    return ::ftruncate(descriptor(*this), static_cast<off_t>(size)) == 0;
}

bool File::set_modified(std::int64_t modified) noexcept
{
    const struct timespec times[2] = {{0, UTIME_OMIT},
        {static_cast<time_t>(modified / 1'000'000'000), static_cast<long>(modified % 1'000'000'000)}};
    return ::futimens(descriptor(*this), times) == 0;
}

std::optional<FileIdentity> File::identity() const noexcept
{
    struct stat status { };
    if (::fstat(descriptor(*this), &status) != 0)
        return std::nullopt;
    return identity_from(status);
}

std::optional<FileIdentity> identity_of(const std::filesystem::path& name) noexcept
{
    struct stat status { };
    if (::stat(name.c_str(), &status) != 0)
        return std::nullopt;
    return identity_from(status);
}

File open_to_read(const std::filesystem::path& name) noexcept
{
    return open_file(name, O_RDONLY);
}

File open_to_write(const std::filesystem::path& name, bool truncate) noexcept
{
    return open_file(name, O_WRONLY | (truncate ? O_TRUNC : 0));
}

namespace {

Creation creation_failure(int error) noexcept
{
    switch (error) {
    case EEXIST:
        return Creation::taken;
    case EACCES:
    case EPERM:
        return Creation::denied;
    case ENAMETOOLONG:
        return Creation::too_long;
    default:
        return Creation::failed;
    }
}

} // namespace

File create_new(const std::filesystem::path& name, Creation& creation) noexcept
{
    // 0666 as for any new file: the user's umask decides the rest.
    File file = open_file(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    creation = file.is_open() ? Creation::made : creation_failure(errno);
    return file;
}

File create_unnamed(const std::filesystem::path& folder, Creation& creation) noexcept
{
    creation = Creation::failed;
#if defined(O_TMPFILE)
    // Its name comes through /proc later, which must be there.
    if (::access("/proc/self/fd", X_OK) != 0)
        return {};
    File file = open_file(folder, O_WRONLY | O_TMPFILE, 0666);
    // A file system without such files says so in several ways; they all
    // send the caller on to a named file.
    creation = file.is_open() ? Creation::made : creation_failure(errno);
    if (creation == Creation::taken || creation == Creation::too_long)
        creation = Creation::failed;
    return file;
#else
    (void)folder;
    return {};
#endif
}

Creation name_unnamed(const File& file, const std::filesystem::path& name) noexcept
{
    char path[40];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", descriptor(file));
    return ::linkat(AT_FDCWD, path, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? Creation::made
                                                                                    : creation_failure(errno);
}

bool copy_attributes(File& file, const std::filesystem::path& model) noexcept
{
    struct stat status { };
    if (::stat(model.c_str(), &status) != 0)
        return false;
    const int fd = descriptor(file);
    mode_t mode = status.st_mode & 07777;
    bool group_kept = true;
    // Only root may give a file away; a member of the file's group may keep
    // that. The owner first, as a change of owner clears the set-ID bits.
    if (::fchown(fd, status.st_uid, status.st_gid) != 0) {
        if (errno != EPERM)
            return false;
        mode &= ~static_cast<mode_t>(S_ISUID);
        if (::fchown(fd, static_cast<uid_t>(-1), status.st_gid) != 0) {
            if (errno != EPERM)
                return false;
            // The group's rights would go to the saver's own group: it gets
            // no more than everybody had.
            group_kept = false;
            mode = (mode & ~static_cast<mode_t>(S_ISGID | 070)) | (((mode & 07) << 3) & mode);
        }
    }
    if (::fchmod(fd, mode) != 0)
        return false;
#if defined(__linux__)
    try {
        return copy_extended_attributes(fd, model.c_str(), group_kept);
    } catch (const std::bad_alloc&) {
        return false;
    }
#else
    return true;
#endif
}

bool replace(const std::filesystem::path& source, const std::filesystem::path& target) noexcept
{
    return ::rename(source.c_str(), target.c_str()) == 0;
}

bool flush_folder(const std::filesystem::path& folder) noexcept
{
    const File directory = open_file(folder, O_RDONLY | O_DIRECTORY);
    // A file system that cannot flush a folder (EINVAL) has nothing to flush.
    return directory.is_open() && (::fsync(descriptor(directory)) == 0 || errno == EINVAL);
}

File hold_against_other_saves(const std::filesystem::path& name) noexcept
{
    File file = open_file(name, O_RDONLY);
    if (!file.is_open())
        return file;
    while (::flock(descriptor(file), LOCK_EX) != 0) {
        if (errno != EINTR)
            return {};
    }
    return file;
}

void remove(const std::filesystem::path& name) noexcept
{
    ::unlink(name.c_str());
}

void remove_on_interrupt(const std::filesystem::path& name) noexcept
{
    const std::string& native = name.native();
    if (native.size() >= PATH_MAX)
        return;
    handle_ending_signals();
    for (Slot& slot : slots) {
        int free = 0;
        if (slot.state.compare_exchange_strong(free, 1)) {
            std::memcpy(slot.name, native.c_str(), native.size() + 1);
            slot.state.store(2);
            return;
        }
    }
}

void keep_on_interrupt(const std::filesystem::path& name) noexcept
{
    for (Slot& slot : slots) {
        if (slot.state.load() == 2 && name.native() == slot.name) {
            slot.state.store(0);
            return;
        }
    }
}

} // namespace kelvadrin::os
