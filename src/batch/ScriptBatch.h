// Several scripts moved by one plan, all or nothing: each read whole with
// the checks a window makes on opening, edited in memory, and saved only
// once every one of them has been edited, every new text written beside its
// file before any file is replaced. The tool's way with many files, and the
// window's with a level's scripts.
#pragma once

#include "FileBytes.h"
#include "FileFailure.h"
#include "FileIdentity.h"
#include "ScriptSaving.h"
#include "plan.h"
#include "script_edit.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvadrin {

// A script's bytes as read for a batch, or why it cannot take part.
struct BatchInput {
    FileBytes bytes;
    FileFailure failure = FileFailure::none;
    std::size_t nul_line = 0; // for not_text, as ScriptRead's
    // The file as it was read, for a file; with the hash of its bytes when
    // its new text is to replace it, so that the save checks them.
    std::optional<FileIdentity> read_as;
};

// Reads the script file at `path` whole (read_script_file), for a new text
// that goes to `target`: the file itself (`path` again, or another name of
// it), another file, or nothing (standard output).
[[nodiscard]] BatchInput read_batch_input(
    const std::filesystem::path& path, const std::optional<std::filesystem::path>& target);

// Bytes that come from no file (standard input): refused as not_text when
// they hold a NUL byte, as a file would be.
[[nodiscard]] BatchInput batch_input(FileBytes bytes);

// The plan applied to the bytes as a window applies it after opening them:
// every line break made CR LF on the way (edit_script with LineBreaks::any),
// or with BreaksWritten::kept each line's own break kept; in pieces of about
// `piece_size` bytes on every processor, the memory of each piece given back
// once it is read, which is why the bytes are taken whole. A failure leaves
// no text. Without a size, pieces of three quarters of a megabyte, or
// smaller for a smaller script, so that every processor has some.
[[nodiscard]] EditedScript edit_bytes(FileBytes bytes, const ShiftPlan& plan,
    BreaksWritten written = BreaksWritten::made_crlf, std::optional<std::size_t> piece_size = std::nullopt);

// The piece size edit_bytes takes without one, for a script of `size` bytes.
[[nodiscard]] std::size_t edit_piece_size(std::size_t size);

// One script of a batch, edited.
struct BatchScript {
    std::string name; // as messages name it
    std::filesystem::path path; // empty for one that is no file
    std::optional<FileIdentity> read_as; // as BatchInput's
    EditedScript edited;
};

// Two scripts that are one file, the second named after the first: saved
// in place, the file would be replaced twice, each time from the old text.
struct SameFile {
    std::size_t script = 0;
    std::size_t earlier = 0;
};
[[nodiscard]] std::optional<SameFile> same_file_twice(std::span<const BatchScript> scripts);
// "the same file as NAME", said of the later one.
[[nodiscard]] std::string same_file_message(std::string_view earlier_name);

// Where a script's new text goes, and how messages name it.
struct BatchTarget {
    std::filesystem::path path;
    std::string name;
};

struct BatchSaved {
    FileFailure failure = FileFailure::none;
    std::size_t failed = 0; // the target that failed
    std::size_t replaced = 0; // as SaveOutcome's
    // For the target that failed: what happened to it (save_failure_message).
    std::string message;
    // Once some files took their new text before the failure: "replaced: A,
    // B; not replaced: C, D", else empty.
    std::string half_done;
};

// Saves each script's new text to its target (scripts[i] to targets[i]) all
// or nothing (write_script_files): a target that is the file a script was
// read from must still hold what was read, else nothing is written.
[[nodiscard]] BatchSaved save_batch(
    std::span<const BatchScript> scripts, std::span<const BatchTarget> targets, const SaveHook& hook = {});

// The same for texts held elsewhere, each save saying what its file must
// still hold (saves[i] goes to targets[i].path, named targets[i].name).
[[nodiscard]] BatchSaved save_texts(
    std::span<const ScriptSave> saves, std::span<const BatchTarget> targets, const SaveHook& hook = {});

} // namespace kelvadrin
