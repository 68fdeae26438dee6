// The file system seam on POSIX systems (Linux, macOS).
#include "FileSystem.h"

#include <cerrno>

#include <fcntl.h>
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

} // namespace

Kind kind_of(const std::filesystem::path& name) noexcept
{
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0)
        return Kind::missing;
    if (S_ISREG(status.st_mode))
        return Kind::regular;
    return S_ISDIR(status.st_mode) ? Kind::folder : Kind::other;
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

bool File::stamp(Stamp& stamp) const noexcept
{
    struct stat status {};
    if (::fstat(descriptor(*this), &status) != 0)
        return false;
    stamp.size = static_cast<std::uint64_t>(status.st_size);
    stamp.modified = nanoseconds(modification_time(status));
    stamp.folder = S_ISDIR(status.st_mode);
    return true;
}

File open_to_read(const std::filesystem::path& name) noexcept
{
    return open_file(name, O_RDONLY);
}

File open_to_write(const std::filesystem::path& name, bool truncate) noexcept
{
    return open_file(name, O_WRONLY | (truncate ? O_TRUNC : 0));
}

File create_new(const std::filesystem::path& name, bool& taken) noexcept
{
    // 0666 as for any new file: the user's umask decides the rest.
    File file = open_file(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    taken = !file.is_open() && errno == EEXIST;
    return file;
}

bool copy_permissions(File& file, const std::filesystem::path& model) noexcept
{
    struct stat status {};
    if (::stat(model.c_str(), &status) != 0)
        return false;
    // Only root may give a file away; others keep it as theirs. The owner
    // first, as a change of owner clears the set-user-ID bits.
    if (::fchown(descriptor(file), status.st_uid, status.st_gid) != 0 && errno != EPERM)
        return false;
    return ::fchmod(descriptor(file), status.st_mode & 07777) == 0;
}

bool replace(const std::filesystem::path& source, const std::filesystem::path& target) noexcept
{
    if (::rename(source.c_str(), target.c_str()) != 0)
        return false;
    // The new name is on the disk only once the folder is: without this, a
    // power cut soon after a save can bring the old file back.
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    const File directory = open_file(folder, O_RDONLY | O_DIRECTORY);
    // A file system that cannot flush a folder (EINVAL) has nothing to flush.
    return directory.is_open() && (::fsync(descriptor(directory)) == 0 || errno == EINVAL);
}

void remove(const std::filesystem::path& name) noexcept
{
    ::unlink(name.c_str());
}

} // namespace kelvadrin::os
