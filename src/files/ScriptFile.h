// Reading and writing script files whole, as bytes, on the standard library
// and the operating system alone, so the window and the command-line tool
// share it on every system.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace kelvadrin {

enum class FileFailure {
    none,
    cannot_open, // "Cannot open file NAME"
    cannot_create, // "Cannot create file NAME"
    stream_write, // "Stream write error"
};

// The failure's message, with `name` as the caller shows it (in the caller's
// encoding; the rest of the text is ASCII). Empty for FileFailure::none.
[[nodiscard]] std::string file_failure_message(FileFailure failure, std::string_view name);

// A file's bytes, in memory that is not cleared before the file is read into
// it: for a large script, clearing would cost as much as a third of reading.
class FileBytes {
public:
    [[nodiscard]] const char* data() const noexcept { return data_.get(); }
    [[nodiscard]] char* data() noexcept { return data_.get(); }
    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
    [[nodiscard]] std::string_view view() const noexcept { return {data_.get(), size_}; }
    operator std::string_view() const noexcept { return view(); } // NOLINT(google-explicit-constructor)

    [[nodiscard]] std::size_t capacity() const noexcept { return capacity_; }
    // Room for `capacity` bytes, the bytes held kept.
    void reserve(std::size_t capacity);
    // To at most the capacity; bytes past the old size are as the reader left them.
    void resize(std::size_t size) noexcept { size_ = std::min(size, capacity_); }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

struct ScriptRead {
    FileBytes bytes;
    FileFailure failure = FileFailure::none;
};

// Called after each piece a read takes from the file (counting the attempts
// from 0); tests change the file here.
using ReadHook = std::function<void(int attempt, std::size_t piece)>;

// The file's bytes, from the first to the last, unchanged. A file that changes
// while it is read is read again, so the text is one the file held. Fails with
// cannot_open when the file does not exist, is a folder or cannot be read.
[[nodiscard]] ScriptRead read_script_file(const std::filesystem::path& name, const ReadHook& hook = {});

// Called before each piece is written (counting from 0); returning false makes
// that write fail. Tests break the file system here.
using WriteHook = std::function<bool(std::size_t piece)>;

// Replaces `name` with the pieces, joined, byte for byte. A regular file (or a
// new one) is replaced atomically: the text goes into a temporary file beside
// it, flushed to the disk, which then takes the name; the old file's
// permissions are kept, a symbolic link is written through to its target, and
// on any failure the old file stays as it was and no temporary file is left.
// Where no temporary file can be made beside an existing file that may be
// written (a folder where one may not create files), the file itself is
// rewritten, which is not atomic. Devices and pipes are written directly.
// Fails with cannot_create when the file cannot be written at all (a missing
// folder, a folder's name, a file the user may not write) and with
// stream_write when the writing or the replacing fails.
[[nodiscard]] FileFailure write_script_file(const std::filesystem::path& name,
    std::span<const std::string_view> pieces, const WriteHook& hook = {});

[[nodiscard]] inline FileFailure write_script_file(
    const std::filesystem::path& name, std::string_view bytes, const WriteHook& hook = {})
{
    return write_script_file(name, std::span<const std::string_view>(&bytes, 1), hook);
}

} // namespace kelvadrin
