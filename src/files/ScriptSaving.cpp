#include "ScriptSaving.h"

#include "PendingSave.h"
#include "ScriptReading.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace kelvadrin {
namespace {

namespace fs = std::filesystem;

// Unnamed temporary files each hold a handle until they are put in place,
// so that a kill leaves nothing of them: as many as the system lets the
// program hold open, its limit raised for the batch; the rest get their
// names at once.
class RoomForUnnamedFiles {
public:
    explicit RoomForUnnamedFiles(std::size_t files)
        : limit_(os::raise_open_file_limit(files))
    {
    }
    RoomForUnnamedFiles(const RoomForUnnamedFiles&) = delete;
    RoomForUnnamedFiles& operator=(const RoomForUnnamedFiles&) = delete;
    ~RoomForUnnamedFiles() { os::restore_open_file_limit(limit_); }
    [[nodiscard]] std::size_t room() const noexcept { return limit_.room; }

private:
    os::OpenFileLimit limit_;
};

// The name of a file in UTF-8, as messages name files.
std::string utf8_name(const fs::path& name)
{
    try {
        const std::u8string text = name.u8string();
        return {text.begin(), text.end()};
    } catch (const std::exception&) { // a name that is no text (half a UTF-16 pair)
        return std::string(unnamed_file_beside);
    }
}

} // namespace

SaveOutcome write_script_files(std::span<const ScriptSave> saves, const SaveHook& hook)
{
    // Put back once every temporary file is closed.
    const RoomForUnnamedFiles unnamed(saves.size());
    std::size_t piece = 0;
    std::vector<std::unique_ptr<PendingSave>> pending;
    pending.reserve(saves.size());
    for (std::size_t i = 0; i < saves.size(); ++i) {
        pending.push_back(std::make_unique<PendingSave>(saves[i], hook, piece));
        if (const FileFailure failure = pending.back()->prepare(i < unnamed.room());
            failure != FileFailure::none)
            return {failure, i, 0, {}, pending.back()->reason()};
    }
    // Every file checked before the first is replaced, so that a batch is
    // not left half done for a change found on the way.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (const FileFailure failure = pending[i]->check(); failure != FileFailure::none)
            return {failure, i, 0, {}};
    }
    find_left_temporaries(pending);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (const FileFailure failure = pending[i]->put_in_place(); failure != FileFailure::none)
            return {failure, i, i, pending[i]->kept(), pending[i]->reason()};
    }
    // Each folder once: its new names last through a power cut from here on.
    std::vector<fs::path> flushed;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const fs::path folder = pending[i]->folder();
        if (!pending[i]->replaces() || std::find(flushed.begin(), flushed.end(), folder) != flushed.end())
            continue;
        if (!os::flush_folder(folder))
            return {FileFailure::stream_write, i, saves.size(), {}};
        flushed.push_back(folder);
    }
    return {FileFailure::none, 0, saves.size(), {}};
}

fs::path resolved_name(const fs::path& name)
{
    std::error_code error;
    fs::path path = fs::weakly_canonical(name, error);
    return error ? fs::absolute(name, error).lexically_normal() : path;
}

bool names_script_read(const fs::path& resolved, const FileIdentity& identity, const fs::path& target,
    const std::optional<FileIdentity>& now)
{
    return resolved_name(target) == resolved || (now && now->same_file(identity));
}

std::optional<FileIdentity> read_as_at(
    const fs::path& name, const FileIdentity& identity, const fs::path& target)
{
    const std::optional<FileIdentity> now = file_identity(target);
    return now && names_script_read(resolved_name(name), identity, target, now) ? std::optional(identity)
                                                                                : std::nullopt;
}

std::string save_failure_message(const SaveOutcome& outcome, std::string_view name)
{
    if (outcome.failure == FileFailure::kept)
        return kept_message(name, utf8_name(outcome.kept));
    std::string message = file_failure_message(outcome.failure, name, 0, outcome.reason);
    if (outcome.replaced > 0 && message.ends_with(nothing_written))
        message.replace(message.size() - nothing_written.size(), nothing_written.size(), not_replaced);
    return message;
}

} // namespace kelvadrin
