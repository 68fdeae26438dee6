// The file system seam on POSIX systems (Linux, macOS).
#include "FileAttributesPosix.h"
#include "FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Temporary files to remove should the program be ended by a signal. The
// handler may not allocate or lock: it walks a list that only grows, each
// entry made (or reused, once free and long enough) before its name is
// written into it.
struct Entry {
    std::atomic<int> state{0}; // 0 free, 1 being filled, 2 holding a name
    std::size_t room = 0;
    char* name = nullptr;
    Entry* next = nullptr;
};
std::atomic<Entry*> entries{nullptr};
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void remove_and_end(int signal)
{
    for (Entry* entry = entries.load(); entry != nullptr; entry = entry->next) {
        if (entry->state.load() == 2)
            ::unlink(entry->name);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Only where the signal would end the program anyway: a program's own
// handler, or a signal it ignores (nohup), is left as it is. A file grown
// past the limit on file sizes (ulimit -f) then fails its write with EFBIG,
// which the save reports, instead of ending the program.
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
    struct sigaction current { };
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        ::signal(SIGXFSZ, SIG_IGN);
}

// A free entry with room for `size` bytes and a name's end, taken; a new one
// when none is free.
Entry* take_entry(std::size_t size)
{
    for (Entry* entry = entries.load(); entry != nullptr; entry = entry->next) {
        int free = 0;
        if (entry->room > size && entry->state.compare_exchange_strong(free, 1))
            return entry;
    }
    std::unique_ptr<char[]> name(new char[size + 1]);
    auto* entry = new Entry; // lives as long as the handler may read it
    entry->room = size + 1;
    entry->name = name.release();
    entry->state.store(1);
    entry->next = entries.load();
    while (!entries.compare_exchange_weak(entry->next, entry)) { }
    return entry;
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
    if (marked_read_only(name)) {
        errno = EACCES;
        return {};
    }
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

// 0666 as for any new file, where the user's umask decides the rest; 0600
// for the temporary file of an existing one. A folder's default access list
// gives its users no more than the mode's group bits allow.
mode_t new_file_mode(bool owner_only) noexcept
{
    return owner_only ? 0600 : 0666;
}

File create_new(const std::filesystem::path& name, bool owner_only, Creation& creation) noexcept
{
    handle_ending_signals();
    File file = open_file(name, O_WRONLY | O_CREAT | O_EXCL, new_file_mode(owner_only));
    creation = file.is_open() ? Creation::made : creation_failure(errno);
    return file;
}

File create_unnamed(const std::filesystem::path& folder, bool owner_only, Creation& creation) noexcept
{
    handle_ending_signals();
    creation = Creation::failed;
#if defined(O_TMPFILE)
    // Its name comes through /proc later, which must be there.
    if (::access("/proc/self/fd", X_OK) != 0)
        return {};
    File file = open_file(folder, O_WRONLY | O_TMPFILE, new_file_mode(owner_only));
    // A file system without such files says so in several ways; they all
    // send the caller on to a named file.
    creation = file.is_open() ? Creation::made : creation_failure(errno);
    if (creation == Creation::taken || creation == Creation::too_long)
        creation = Creation::failed;
    return file;
#else
    (void)folder;
    (void)owner_only;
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

bool replace(const std::filesystem::path& source, const std::filesystem::path& target) noexcept
{
    return ::rename(source.c_str(), target.c_str()) == 0;
}

bool move_to_free_name(const std::filesystem::path& source, const std::filesystem::path& target) noexcept
{
#if defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system that cannot rename so: a second name, taken only where
    // it is free, then the first one gone.
    if (::link(source.c_str(), target.c_str()) != 0)
        return false;
    ::unlink(source.c_str());
    return true;
}

bool flush_folder(const std::filesystem::path& folder) noexcept
{
    const File directory = open_file(folder, O_RDONLY | O_DIRECTORY);
    // A file system that cannot flush a folder (EINVAL) has nothing to flush.
    return directory.is_open() && (::fsync(descriptor(directory)) == 0 || errno == EINVAL);
}

File hold_against_other_saves(const std::filesystem::path& name, bool& busy) noexcept
{
    busy = false;
    File file = open_file(name, O_RDONLY);
    if (!file.is_open())
        return file;
    while (::flock(descriptor(file), LOCK_EX | LOCK_NB) != 0) {
        busy = errno == EWOULDBLOCK;
        if (errno != EINTR)
            return {};
    }
    return file;
}

namespace {

// Descriptors open now; a guess where the system does not list them.
std::size_t open_descriptors() noexcept
{
    try {
        std::error_code error;
        std::size_t count = 0;
        for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end; !error && entry != end;
             entry.increment(error))
            ++count;
        if (!error && count > 0)
            return count;
    } catch (const std::bad_alloc&) {
    }
    return 64;
}

} // namespace

OpenFileLimit raise_open_file_limit(std::size_t wanted) noexcept
{
    struct rlimit limit { };
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return {};
    // Room kept for what the program opens meanwhile: the files it reads
    // again, their folders, the locks.
    constexpr std::size_t reserve = 64;
    const std::size_t used = open_descriptors() + reserve;
    OpenFileLimit raised;
    const rlim_t needed = static_cast<rlim_t>(used + wanted);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed) {
        struct rlimit more = limit;
        more.rlim_cur = limit.rlim_max == RLIM_INFINITY ? needed : std::min(needed, limit.rlim_max);
        // Some systems refuse more than their own ceiling below the hard
        // limit (macOS: OPEN_MAX): as much as they take.
        while (more.rlim_cur > limit.rlim_cur && ::setrlimit(RLIMIT_NOFILE, &more) != 0)
            more.rlim_cur = limit.rlim_cur + (more.rlim_cur - limit.rlim_cur) / 2;
        if (more.rlim_cur > limit.rlim_cur) {
            raised.previous = static_cast<std::uint64_t>(limit.rlim_cur);
            limit.rlim_cur = more.rlim_cur;
        }
    }
    if (limit.rlim_cur == RLIM_INFINITY)
        raised.room = wanted;
    else if (limit.rlim_cur > used)
        raised.room = std::min(wanted, static_cast<std::size_t>(limit.rlim_cur) - used);
    return raised;
}

void restore_open_file_limit(const OpenFileLimit& raised) noexcept
{
    struct rlimit limit { };
    if (raised.previous == 0 || ::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    limit.rlim_cur = static_cast<rlim_t>(raised.previous);
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

void remove(const std::filesystem::path& name) noexcept
{
    ::unlink(name.c_str());
}

Cause last_cause() noexcept
{
    switch (errno) {
    case EROFS:
        return Cause::read_only_file_system;
    case ENOSPC:
    case EDQUOT:
        return Cause::no_space;
    case EACCES:
    case EPERM:
        return Cause::denied;
    default:
        return Cause::other;
    }
}

void remove_on_interrupt(const std::filesystem::path& name) noexcept
{
    handle_ending_signals();
    const std::string& native = name.native();
    try {
        Entry* entry = take_entry(native.size());
        std::memcpy(entry->name, native.c_str(), native.size() + 1);
        entry->state.store(2);
    } catch (const std::bad_alloc&) {
    }
}

void keep_on_interrupt(const std::filesystem::path& name) noexcept
{
    for (Entry* entry = entries.load(); entry != nullptr; entry = entry->next) {
        if (entry->state.load() == 2 && name.native() == entry->name) {
            entry->state.store(0);
            return;
        }
    }
}

} // namespace kelvadrin::os
