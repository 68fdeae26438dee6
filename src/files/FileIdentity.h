// What tells one state of a file from another: which file it is and what
// changes when it is written.
#pragma once

#include <cstdint>

namespace kelvadrin {

struct FileIdentity {
    std::uint64_t device = 0; // the volume on Windows
    std::uint64_t file = 0; // the inode, or the file's index on its volume
    std::uint64_t size = 0;
    std::int64_t modified = 0; // in the system's own units
    bool folder = false;
    bool operator==(const FileIdentity&) const = default;

    // The same file, whatever has been written to it since.
    [[nodiscard]] bool same_file(const FileIdentity& other) const noexcept
    {
        return device == other.device && file == other.file;
    }
};

} // namespace kelvadrin
