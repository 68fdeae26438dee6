// What tells one state of a file from another: which file it is and what
// changes when it is written.
#pragma once

#include <cstdint>
#include <optional>

namespace kelvadrin {

struct FileIdentity {
    std::uint64_t device = 0; // the volume on Windows
    std::uint64_t file = 0; // the inode, or the file's index on its volume
    std::uint64_t size = 0;
    std::int64_t modified = 0; // in the system's own units
    bool folder = false;
    // A hash of the bytes read from it (ContentHash.h), where they were: the
    // size and the time miss a same-size change whose time was set back or
    // fell within the file system's time step. Not compared by ==, as it
    // costs reading the file again.
    std::optional<std::uint64_t> content;

    [[nodiscard]] bool operator==(const FileIdentity& other) const noexcept
    {
        return device == other.device && file == other.file && size == other.size
            && modified == other.modified && folder == other.folder;
    }

    // The same file, whatever has been written to it since.
    [[nodiscard]] bool same_file(const FileIdentity& other) const noexcept
    {
        return device == other.device && file == other.file;
    }
};

} // namespace kelvadrin
