// Saving script files whole, all or nothing, on the standard library and the
// operating system alone.
#pragma once

#include "FileFailure.h"
#include "FileIdentity.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvadrin {

// The steps of a save, for a hook to fail one; `piece` counts the pieces
// written over the whole save. Failing unnamed_file stands for a system or
// file system that has no files without a name; `wait` is asked before each
// pause while another save holds the file, and failing it gives up at once.
// After a failed replace that left no file in the old one's place, the new
// one is moved into its free name (take_free_name).
enum class SaveStep {
    unnamed_file,
    named_file,
    write,
    attributes,
    flush,
    wait,
    check,
    replace,
    take_free_name
};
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
    // Where the failed file's new text is, when its replace failed and the
    // old file was not found in its place afterwards (failure `kept`).
    std::filesystem::path kept;
    // Why, where the system said: what the message adds.
    FileReason reason = FileReason::unknown;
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
// or replacing fails, the old file left in its place. A replace that fails
// and leaves some other file (or none) there keeps the new text under its
// temporary name, which `kept` gives, and fails with `kept`: it is removed
// only where the old file is known to be whole in its place.
[[nodiscard]] SaveOutcome write_script_files(std::span<const ScriptSave> saves, const SaveHook& hook = {});

// Whether `target` names the script read from `name` (as resolved_name gave
// it) as `identity`, `now` being the file `target` names: the same name
// counts even when another program has put a new file there (an editor
// saving by renaming); another name counts when it leads to the same file (a
// hard link).
[[nodiscard]] std::filesystem::path resolved_name(const std::filesystem::path& name);
[[nodiscard]] bool names_script_read(const std::filesystem::path& resolved, const FileIdentity& identity,
    const std::filesystem::path& target, const std::optional<FileIdentity>& now);

// What a save to `target` must still find there (ScriptSave::read_as) after
// the script at `name` was read as `identity`: that, when `target` is that
// script, else nothing. A script that is gone loses nothing by being written
// anew, so nothing.
[[nodiscard]] std::optional<FileIdentity> read_as_at(
    const std::filesystem::path& name, const FileIdentity& identity, const std::filesystem::path& target);

// The message for the file a batch failed on, with `name` as for
// file_failure_message (with the outcome's reason), and for `kept` the kept
// file's name in UTF-8. Once
// files before it have taken their place,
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
