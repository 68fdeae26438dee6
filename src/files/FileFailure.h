// How reading or saving a script file fails, and what the user is told.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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
    kept, // "NAME could not be replaced; its new text is kept in KEPT"
};

// Why a save was refused, where the system said so: what its message adds
// to the failure's own text.
enum class FileReason {
    unknown,
    read_only_file_system, // a drive or file system mounted read-only
    read_only_file, // the file itself may not be written
    folder_not_writable, // no new file may be made in its folder
    folder_append_only, // its folder takes new files but lets none be removed
    disk_full, // no room left for the new text (or a file to hold it)
};

// The failure's message, with `name` as the caller shows it (in the caller's
// encoding; the rest of the text is ASCII), for folder_refused its folder
// taken from it, and for not_text the line that holds the NUL byte (counted
// from 1). Empty for FileFailure::none. `kept` names a second file, which
// save_failure_message (ScriptSaving.h) gives. With a reason, a refused
// save's message says it after the failure's own text, and what was kept:
// "Cannot create file NAME. Its drive or file system is read-only; nothing was
// written". Each names the file once.
[[nodiscard]] std::string file_failure_message(FileFailure failure, std::string_view name,
    std::size_t line = 0, FileReason reason = FileReason::unknown);

// The texts of the failures, with the name as the caller shows it. They are
// the system's own wording and stay exactly as they are.

// "Cannot open file NAME" and "Cannot create file NAME".
[[nodiscard]] std::string cannot_open_message(std::string_view name);
[[nodiscard]] std::string cannot_create_message(std::string_view name);

// "Cannot open file NAME: line 2 holds a NUL byte, which no text script
// holds": a file that is no script (a UTF-16 text, a picture, a damaged file),
// refused rather than loaded cut or changed.
[[nodiscard]] std::string not_text_message(std::string_view name, std::size_t line);

inline constexpr std::string_view stream_write_message = "Stream write error";

// The one failure's text that names no file, for a caller that names it.
[[nodiscard]] inline bool names_no_file(std::string_view message) noexcept
{
    return message == stream_write_message;
}

// How a save's refusal ends; after files of a batch were replaced, how it
// ends instead.
inline constexpr std::string_view nothing_written = "; nothing was written";
inline constexpr std::string_view not_replaced = "; it was not replaced";

// What names a file whose name is no text (half a UTF-16 pair), or one kept
// where the caller does not say.
inline constexpr std::string_view unnamed_file_beside = "a file beside it";

// "NAME was changed by another program since it was read; nothing was
// written": a save that would have lost somebody else's change.
[[nodiscard]] std::string changed_message(std::string_view name);

// "NAME cannot be saved: its folder FOLDER does not let a new file take its
// place; nothing was written": a script is only ever replaced by a new file
// written whole beside it, never rewritten in place, so a folder that takes
// no new file (or lets none be removed) refuses the save.
[[nodiscard]] std::string folder_refused_message(std::string_view name, std::string_view folder);

// "NAME is being saved by another program; nothing was written": another
// save held the file for longer than a save waits.
[[nodiscard]] std::string busy_message(std::string_view name);

// "NAME could not be replaced; its new text is kept in KEPT": the replace
// failed, and what is in the old file's place now is not the old file, so
// the new text stays where it was written, under a name of its own.
[[nodiscard]] std::string kept_message(std::string_view name, std::string_view kept);

} // namespace kelvadrin
