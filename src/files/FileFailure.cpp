/*
 * Turns a failure code, and the reason the system gave if any, into one English message for the
 * user. file_failure_message first tries the failures that can carry a reason, joining their text
 * to the sentence refusal_reason builds, and otherwise picks a fixed text. The small message
 * functions hold that wording and can also be called on their own. Nothing here keeps state or
 * touches the disk: names are only cut and joined as text.
 */
#include "FileFailure.h"

#include <filesystem>

namespace kelvadrin {
namespace {

// The folder part of a name as the caller shows it; "." for a bare name.
std::string_view folder_in_name(std::string_view name)
{
    // Where the preferred separator is "/", a backslash is an ordinary character in a name and
    // must not split it; elsewhere both characters separate.
    const std::string_view separators
        = std::filesystem::path::preferred_separator == '/' ? std::string_view("/") : std::string_view("/\\");
    const std::size_t at = name.find_last_of(separators);
    if (at == std::string_view::npos)
        return ".";
    // "scripts/a.txt" gives "scripts"; for "/a.txt" the separator is at 0, so one character is
    // kept and the root "/" is not lost. The result is a view into `name` and must not outlive it.
    return name.substr(0, at == 0 ? 1 : at);
}

} // namespace

std::string cannot_open_message(std::string_view name)
{
    return "Cannot open file " + std::string(name);
}

std::string cannot_create_message(std::string_view name)
{
    return "Cannot create file " + std::string(name);
}

std::string not_text_message(std::string_view name, std::size_t line)
{
    return cannot_open_message(name) + ": line " + std::to_string(line)
        + " holds a NUL byte, which no text script holds";
}

std::string changed_message(std::string_view name)
{
    return std::string(name) + " was changed by another program since it was read"
        + std::string(nothing_written);
}

std::string folder_refused_message(std::string_view name, std::string_view folder)
{
    return std::string(name) + " cannot be saved: its folder " + std::string(folder)
        + " does not let a new file take its place" + std::string(nothing_written);
}

std::string busy_message(std::string_view name)
{
    return std::string(name) + " is being saved by another program" + std::string(nothing_written);
}

std::string kept_message(std::string_view name, std::string_view kept)
{
    // Does not end in nothing_written, as the new text does exist, in `kept`.
    return std::string(name) + " could not be replaced; its new text is kept in " + std::string(kept);
}

namespace {

// Why, in a sentence that follows the failure's own text, and what was kept.
// `named`: that text names the file; `over`: the save was to replace a file.
std::string refusal_reason(FileReason reason, std::string_view name, bool named, bool over)
{
    std::string why;
    switch (reason) {
    case FileReason::unknown:
        // Returns before the joining below, so a failure without a known reason keeps its own text
        // unchanged.
        return {};
    case FileReason::read_only_file_system:
        why = "Its drive or file system is read-only";
        break;
    case FileReason::read_only_file:
        why = "The file is read-only";
        break;
    case FileReason::folder_not_writable:
        why = over ? "Its folder does not let you add files, and the new text is written beside the old "
                     "one before it takes its place"
                   : "Its folder does not let you add files";
        break;
    case FileReason::folder_append_only:
        why = "Its folder lets files be added but none be removed, so the new text cannot take the old "
              "one's place";
        break;
    case FileReason::disk_full:
        // After "Stream write error", which names no file, the name has to come here: "Stream
        // write error. The disk that holds a.txt is full; nothing was written".
        why = named ? "The disk is full" : "The disk that holds " + std::string(name) + " is full";
        break;
    }
    return ". " + why + std::string(nothing_written);
}

} // namespace

std::string file_failure_message(
    FileFailure failure, std::string_view name, std::size_t line, FileReason reason)
{
    switch (failure) {
    case FileFailure::cannot_create:
        return cannot_create_message(name) + refusal_reason(reason, name, true, false);
    case FileFailure::stream_write:
        return std::string(stream_write_message) + refusal_reason(reason, name, false, false);
    case FileFailure::folder_refused:
        // With a reason the opening is shorter, as folder_refused_message already ends in
        // nothing_written and would say it twice.
        if (reason != FileReason::unknown)
            return std::string(name) + " cannot be saved" + refusal_reason(reason, name, true, true);
        break;
    default:
        break;
    }

    switch (failure) {
    case FileFailure::none:
        break;
    case FileFailure::cannot_open:
        return cannot_open_message(name);
    case FileFailure::not_text:
        return not_text_message(name, line);
    case FileFailure::cannot_create:
        return cannot_create_message(name);
    case FileFailure::stream_write:
        return std::string(stream_write_message);
    case FileFailure::changed:
        return changed_message(name);
    case FileFailure::folder_refused:
        return folder_refused_message(name, folder_in_name(name));
    case FileFailure::busy:
        return busy_message(name);
    case FileFailure::kept:
        // Only one name is passed in, so the second file is described, not named.
        return kept_message(name, unnamed_file_beside);
    }
    return {};
}

} // namespace kelvadrin
