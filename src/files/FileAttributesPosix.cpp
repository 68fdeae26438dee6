// What a POSIX file has besides its text, for the file system seam
// (FileSystemPosix.cpp): owner, mode, extended attributes, and what Linux
// file systems keep in them.
#include "FileAttributesPosix.h"

#include "FileSystem.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#endif

namespace kelvadrin::os {
namespace {

int descriptor(const File& file) noexcept
{
    return static_cast<int>(file.handle());
}

// What a file system that keeps no such thing (FAT, exFAT, NTFS without a
// map of users) says when asked to keep it: there is nothing to keep.
bool keeps_none(int error) noexcept
{
    return error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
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

constexpr const char* access_list_name = "system.posix_acl_access";
// The Windows attributes (read-only, hidden, system, ...) of a file on NTFS
// through ntfs-3g, four bytes, the most significant first; not listed.
constexpr const char* windows_attributes_name = "system.ntfs_attrib_be";

bool set_attribute(int fd, const char* name, const std::string& value)
{
    bool has = false;
    const std::string current = attribute_value(
        [&](char* data, std::size_t size) { return ::fgetxattr(fd, name, data, size); }, has);
    return (has && current == value) || ::fsetxattr(fd, name, value.data(), value.size(), 0) == 0;
}

// Every extended attribute of `model` onto the file: its access control list
// and its capabilities among them, and an access list the file has from its
// folder taken away when `model` has none. A list whose owning-group entry
// would now name another group is not copied, and fails the copy.
bool copy_extended_attributes(int fd, const char* model, bool group_kept)
{
    bool ok = false;
    const std::string names
        = attribute_value([&](char* data, std::size_t size) { return ::listxattr(model, data, size); }, ok);
    if (!ok)
        return keeps_none(errno);
    bool listed = false;
    for (const char* name = names.c_str(); name < names.c_str() + names.size();
         name += std::strlen(name) + 1) {
        const bool list = std::strcmp(name, access_list_name) == 0;
        if (list && !group_kept)
            return false;
        listed = listed || list;
        const std::string value = attribute_value(
            [&](char* data, std::size_t size) { return ::getxattr(model, name, data, size); }, ok);
        if (!ok || !set_attribute(fd, name, value))
            return false;
    }
    if (!listed && ::fremovexattr(fd, access_list_name) != 0 && errno != ENODATA && !keeps_none(errno))
        return false;
    const std::string windows = attribute_value(
        [&](char* data, std::size_t size) { return ::getxattr(model, windows_attributes_name, data, size); }, ok);
    return !ok || set_attribute(fd, windows_attributes_name, windows);
}

#endif

// Only root may give a file away; a member of the file's group may keep
// that. Otherwise the group's rights would go to the saver's own group: it
// gets no more than everybody had. False with `group_kept` false where the
// group is not kept.
bool copy_owner(int fd, const struct stat& status, mode_t& mode, bool& group_kept) noexcept
{
    group_kept = true;
    if (::fchown(fd, status.st_uid, status.st_gid) == 0 || keeps_none(errno))
        return true;
    if (errno != EPERM)
        return false;
    mode &= ~static_cast<mode_t>(S_ISUID);
    if (::fchown(fd, static_cast<uid_t>(-1), status.st_gid) == 0)
        return true;
    if (errno != EPERM)
        return false;
    group_kept = false;
    mode = (mode & ~static_cast<mode_t>(S_ISGID | 070)) | (((mode & 07) << 3) & mode);
    return true;
}

} // namespace

// A file that Windows marks read-only on NTFS through ntfs-3g, which lets
// root write it: refused as the Windows build refuses it.
bool marked_read_only(const std::filesystem::path& name) noexcept
{
#if defined(__linux__)
    unsigned char attributes[4] = {};
    return ::getxattr(name.c_str(), windows_attributes_name, attributes, sizeof attributes) == 4
        && (attributes[3] & 0x01) != 0;
#else
    (void)name;
    return false;
#endif
}

bool lets_files_be_replaced(const std::filesystem::path& folder) noexcept
{
#if defined(__linux__)
    const File directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int flags = 0;
    if (!directory.is_open() || ::ioctl(descriptor(directory), FS_IOC_GETFLAGS, &flags) != 0)
        return true; // nothing known against it; a refusal shows later
    return (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) == 0;
#else
    (void)folder;
    return true;
#endif
}

// The owner first, as a change of owner clears the set-ID bits and the
// capabilities; the mode last, as setting an access list may clear the
// set-group-ID bit.
bool copy_attributes(File& file, const std::filesystem::path& model) noexcept
{
    struct stat status { };
    if (::stat(model.c_str(), &status) != 0)
        return false;
    const int fd = descriptor(file);
    mode_t mode = status.st_mode & 07777;
    bool group_kept = true;
    if (!copy_owner(fd, status, mode, group_kept))
        return false;
#if defined(__linux__)
    try {
        if (!copy_extended_attributes(fd, model.c_str(), group_kept))
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
#endif
    return ::fchmod(fd, mode) == 0 || keeps_none(errno);
}

} // namespace kelvadrin::os
