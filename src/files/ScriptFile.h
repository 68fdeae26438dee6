// Reading and writing script files whole, as bytes, on the standard library
// and the operating system alone, so the window and the command-line tool
// share it on every system.
#pragma once

#include "FileIdentity.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvadrin {

enum class FileFailure {
    none,
    cannot_open, // "Cannot open file NAME"
    not_text, // "Cannot open file NAME: line N holds a NUL byte, ..."
    cannot_create, // "Cannot create file NAME"
    stream_write, // "Stream write error"
    changed, // "NAME was changed by another program ..."
    folder_refused, // "NAME cannot be saved: its folder FOLDER ..."
    busy, // "NAME is being saved by another program ..."
};

// The failure's message, with `name` as the caller shows it (in the caller's
// encoding; the rest of the text is ASCII), for folder_refused its folder
// taken from it, and for not_text the line that holds the NUL byte (counted
// from 1). Empty for FileFailure::none.
[[nodiscard]] std::string file_failure_message(
    FileFailure failure, std::string_view name, std::size_t line = 0);

// A file's bytes, in memory that is not cleared before the file is read into
// it: for a large script, clearing would cost as much as a third of reading.
class FileBytes {
public:
    FileBytes() noexcept = default;
    explicit FileBytes(std::string_view bytes)
    {
        reserve(bytes.size());
        std::copy(bytes.begin(), bytes.end(), data_.get());
        size_ = bytes.size();
    }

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
    // For not_text: the line, counted from 1, that holds the first NUL byte.
    std::size_t nul_line = 0;
    // The file as it was read, for a later save over it to check; without
    // the hash of its bytes, which a caller that saves over the file adds
    // (content_hash in ContentHash.h), as it costs a pass over them.
    FileIdentity identity;
};

// Called after each piece a read takes from the file (counting the attempts
// from 0); tests change the file here.
using ReadHook = std::function<void(int attempt, std::size_t piece)>;

// The file's bytes, from the first to the last, unchanged, every one of them
// read from the file: a file that changes while it is read is read again, and
// one that is still changing after a few attempts fails with cannot_open, so
// the text is one the file held. Fails with cannot_open when the file does
// not exist, is a folder or cannot be read, and with not_text when it holds a
// NUL byte, which no text script holds: a UTF-16 text, a picture, a damaged
// file would otherwise be taken for a script and saved cut or changed.
[[nodiscard]] ScriptRead read_script_file(const std::filesystem::path& name, const ReadHook& hook = {});

// A script as a window's box holds it: read as read_script_file reads it,
// with the hash of its bytes, its line breaks made CR LF. The file's bytes are given back before it
// returns, so that only the text is held when a box takes it.
struct ScriptText {
    std::string text;
    FileFailure failure = FileFailure::none;
    std::size_t nul_line = 0; // as ScriptRead's
    FileIdentity identity;
};
[[nodiscard]] ScriptText read_script_text(const std::filesystem::path& name, const ReadHook& hook = {});

// Where the file is now, if it is there: for a caller that remembers a file it
// has written.
[[nodiscard]] std::optional<FileIdentity> file_identity(const std::filesystem::path& name) noexcept;

// The steps of a save, for a hook to fail one; `piece` counts the pieces
// written over the whole save. Failing unnamed_file stands for a system or
// file system that has no files without a name; `wait` is asked before each
// pause while another save holds the file, and failing it gives up at once.
enum class SaveStep { unnamed_file, named_file, write, attributes, flush, wait, check, replace };
using SaveHook = std::function<bool(SaveStep step, std::size_t piece)>;

struct ScriptSave {
    std::filesystem::path name;
    // Joined, the new text.
    std::vector<std::string_view> pieces;
    // The file as it was read: if the file at `name` is no longer that one,
    // or no longer holds the bytes read (where their hash was taken),
    // somebody else changed it, and the save fails with `changed` rather than
    // lose their change. Nothing to check for a file that was not read.
    std::optional<FileIdentity> read_as;
};

struct SaveOutcome {
    FileFailure failure = FileFailure::none;
    std::size_t failed = 0; // which save failed
    // How many saves, from the first, took their place: all of them on
    // success, none on most failures; others only when putting one in place
    // failed after the ones before it had taken theirs, or when flushing the
    // folders failed once all had.
    std::size_t replaced = 0;
};

// Replaces each file with its text, all or nothing: every new text is
// written and flushed to the disk beside its file first, and the files are
// replaced only once all are written. On a failure before that, no file is
// touched and nothing is left. A regular file (or a new one) is replaced
// atomically: a power cut or a kill leaves the old text or the new one; the
// old file's owner (or group), permissions, extended attributes and access
// lists are kept, and a symbolic link is written through to its target. A
// file is never rewritten in place: a folder that takes no new file, or
// lets none be removed, fails with folder_refused before anything is
// written. A file another save holds is waited for, ten seconds at most,
// then fails with busy. Devices and pipes are written directly. Fails with
// cannot_create when a file cannot be written at all (a missing folder, a
// folder's name, a file the user may not write, a link that leads nowhere, a
// device's name, no room for a new file) and with stream_write when writing
// or replacing fails.
[[nodiscard]] SaveOutcome write_script_files(std::span<const ScriptSave> saves, const SaveHook& hook = {});

// The message for the file a batch failed on, with `name` as for
// file_failure_message. Once files before it have taken their place,
// "nothing was written" is not true of the batch: it says instead that this
// file was not replaced.
[[nodiscard]] std::string save_failure_message(const SaveOutcome& outcome, std::string_view name);

[[nodiscard]] inline FileFailure write_script_file(const ScriptSave& save, const SaveHook& hook = {})
{
    return write_script_files(std::span<const ScriptSave>(&save, 1), hook).failure;
}

[[nodiscard]] inline FileFailure write_script_file(
    const std::filesystem::path& name, std::string_view bytes, const SaveHook& hook = {})
{
    return write_script_file(ScriptSave{name, {bytes}, std::nullopt}, hook);
}

} // namespace kelvadrin
