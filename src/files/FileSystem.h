// The operating system's side of reading and writing script files: the only
// calls here that differ between systems, one implementation per system
// (FileSystemPosix.cpp, FileSystemWin32.cpp).
#pragma once

#include "FileIdentity.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

namespace kelvadrin::os {

// other: a device or a pipe; loop: symbolic links that never reach a file.
enum class Kind { missing, regular, folder, other, loop };

// Follows symbolic links.
[[nodiscard]] Kind kind_of(const std::filesystem::path& name) noexcept;

// A name the system gives to a device wherever it stands ("COM1.con" on
// Windows), so that a file of that name cannot be made. NUL is not one: it
// is where output is thrown away on purpose.
[[nodiscard]] bool is_device_name(const std::filesystem::path& name) noexcept;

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

    [[nodiscard]] std::optional<FileIdentity> identity() const noexcept;

    // Only for this seam's implementations; -1 is no file.
    explicit File(std::intptr_t handle) noexcept
        : handle_(handle)
    {
    }
    [[nodiscard]] std::intptr_t handle() const noexcept { return handle_; }

private:
    std::intptr_t handle_ = -1;
};

[[nodiscard]] std::optional<FileIdentity> identity_of(const std::filesystem::path& name) noexcept;

// Others may read the file meanwhile, but not write it (where the system can
// keep them from it).
[[nodiscard]] File open_to_read(const std::filesystem::path& name) noexcept;

// An existing file or device, not shared with others while it is open;
// emptied first when `truncate`. Not open for a file that NTFS marks
// read-only (on Windows, and through ntfs-3g), which an administrator could
// otherwise write.
[[nodiscard]] File open_to_write(const std::filesystem::path& name, bool truncate) noexcept;

// Why a new file was not made. Only `denied` means the folder takes no new
// file; the rest (no space, a file system that is read-only, ...) is `failed`.
enum class Creation { made, taken, denied, too_long, failed };

// A new file, not shared while it is open, hidden where the system hides
// files by an attribute (it is a save's temporary file). `owner_only`: no
// one but its owner may open it, whatever the folder would give it, until
// copy_attributes gives it what the old file had. From the first temporary
// file on, a write past the program's limit on file sizes fails as any write
// does, rather than end the program with its temporary files left behind.
[[nodiscard]] File create_new(const std::filesystem::path& name, bool owner_only, Creation& creation) noexcept;

// A new file in `folder` that has no name until name_unnamed gives it one,
// so nothing is left of it if the program ends first. Not open where the
// system or the file system has no such files: `creation` is then `failed`
// for them, and `denied` or another reason as for create_new.
[[nodiscard]] File create_unnamed(
    const std::filesystem::path& folder, bool owner_only, Creation& creation) noexcept;
// Gives it `name`; made, or why not, as for create_new.
[[nodiscard]] Creation name_unnamed(const File& file, const std::filesystem::path& name) noexcept;

// Whether a new file in `folder` may take the place of another there: false
// for a folder whose entries may be added but never removed (append-only),
// where a temporary file could be made but neither put in place nor removed.
[[nodiscard]] bool lets_files_be_replaced(const std::filesystem::path& folder) noexcept;

// Gives `file` what `model` has besides its text, and nothing it lacks: the
// owner (the group alone where the owner cannot be given), the permissions
// with their set-ID bits, and where the system keeps them apart, the
// extended attributes, the access control list exactly and the file's
// capabilities. Called once the text is written, as writing clears set-ID
// bits and capabilities. A file system that keeps no owners or attributes
// has none to give. False when it cannot be done without opening the file
// wider than `model`.
[[nodiscard]] bool copy_attributes(File& file, const std::filesystem::path& model) noexcept;

// Puts `source` in the place of `target` in one step: `target` names the old
// file or the new one at every instant, and a failure leaves both as they
// were. The new name lasts through a power cut once the folder is flushed
// (flush_folder); a system that writes names through at once flushes
// nothing there.
[[nodiscard]] bool replace(const std::filesystem::path& source, const std::filesystem::path& target) noexcept;
// Gives `source` the name `target` only while no file has it.
[[nodiscard]] bool move_to_free_name(
    const std::filesystem::path& source, const std::filesystem::path& target) noexcept;
[[nodiscard]] bool flush_folder(const std::filesystem::path& folder) noexcept;

// The file held, for as long as the handle lives, against other saves that
// ask the same: two programs saving one file at once check it and replace
// it one after the other. A program that ends, however it ends, lets go.
// Does not wait: `busy` when another save holds it now. An empty handle
// where the system has no such locks, or (on a system that locks the file
// itself) the file is missing.
[[nodiscard]] File hold_against_other_saves(const std::filesystem::path& name, bool& busy) noexcept;

// Where the system limits how many files a program holds open at once,
// that limit raised (as far as the system lets a program raise it) so that
// `wanted` more files fit beside those open now; until it is put back.
struct OpenFileLimit {
    std::size_t room = 0; // how many more files may be held open
    std::uint64_t previous = 0; // the limit to put back; 0 when left as it was
};
[[nodiscard]] OpenFileLimit raise_open_file_limit(std::size_t wanted) noexcept;
void restore_open_file_limit(const OpenFileLimit& raised) noexcept;

void remove(const std::filesystem::path& name) noexcept;

// What the system said of the last call here that failed on this thread,
// as far as a refused save tells the user: asked right after that call.
enum class Cause { other, read_only_file_system, no_space, denied };
[[nodiscard]] Cause last_cause() noexcept;

// The file of that name is removed should the program be ended from
// outside (an interrupt, a termination, a hang-up, the console closed),
// until keep_on_interrupt; any number of them. For a save's temporary files.
void remove_on_interrupt(const std::filesystem::path& name) noexcept;
void keep_on_interrupt(const std::filesystem::path& name) noexcept;

} // namespace kelvadrin::os
