// The operating system's side of reading and writing script files: the only
// calls here that differ between systems, one implementation per system
// (FileSystemPosix.cpp, FileSystemWin32.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <utility>

namespace kelvadrin::os {

enum class Kind { missing, regular, folder, other }; // other: a device or a pipe

// Follows symbolic links.
[[nodiscard]] Kind kind_of(const std::filesystem::path& name) noexcept;

// An open file, closed when it goes.
class File {
public:
    File() noexcept = default;
    File(File&& other) noexcept
        : handle_(std::exchange(other.handle_, -1))
    {
    }
    File& operator=(File&& other) noexcept
    {
        if (this != &other) {
            close();
            handle_ = std::exchange(other.handle_, -1);
        }
        return *this;
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { close(); }

    [[nodiscard]] bool is_open() const noexcept { return handle_ != -1; }

    // Up to `size` bytes; 0 at the end, -1 on an error.
    [[nodiscard]] std::int64_t read(char* data, std::size_t size) noexcept;
    // The same from `offset` on, leaving the position alone where the system
    // can; several threads may read at once.
    [[nodiscard]] std::int64_t read_at(char* data, std::size_t size, std::uint64_t offset) noexcept;
    // All of the bytes, or false.
    [[nodiscard]] bool write(const char* data, std::size_t size) noexcept;
    [[nodiscard]] bool seek(std::uint64_t offset) noexcept;
    // Down to the disk, where the file is on one.
    [[nodiscard]] bool flush_to_disk() noexcept;
    // False when closing reports a failure (some file systems write only then).
    bool close() noexcept;

    // What changes when the file is written to: its size and time.
    struct Stamp {
        std::uint64_t size = 0;
        std::int64_t modified = 0;
        bool folder = false;
        bool operator==(const Stamp&) const = default;
    };
    [[nodiscard]] bool stamp(Stamp& stamp) const noexcept;

    // Only for this seam's implementations; -1 is no file.
    explicit File(std::intptr_t handle) noexcept
        : handle_(handle)
    {
    }
    [[nodiscard]] std::intptr_t handle() const noexcept { return handle_; }

private:
    std::intptr_t handle_ = -1;
};

// Others may read the file meanwhile, but not write it (where the system can
// keep them from it).
[[nodiscard]] File open_to_read(const std::filesystem::path& name) noexcept;

// An existing file or device, not shared with others while it is open;
// emptied first when `truncate`.
[[nodiscard]] File open_to_write(const std::filesystem::path& name, bool truncate) noexcept;

// A new file, not shared while it is open; `taken` tells whether it failed
// because a file of that name exists.
[[nodiscard]] File create_new(const std::filesystem::path& name, bool& taken) noexcept;

// Gives `file` the owner (where allowed) and the permissions of `model`.
[[nodiscard]] bool copy_permissions(File& file, const std::filesystem::path& model) noexcept;

// Puts `source` in the place of `target`, in one step, and makes that last
// through a power cut before it returns true.
[[nodiscard]] bool replace(const std::filesystem::path& source, const std::filesystem::path& target) noexcept;

void remove(const std::filesystem::path& name) noexcept;

} // namespace kelvadrin::os
