// The script last opened into the upper box, as it was read: a save over it
// is refused when another program has changed it since, so their change is
// not lost. The same rule for both windows.
#pragma once

#include "FileIdentity.h"
#include "ScriptReading.h"
#include "ScriptSaving.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace kelvadrin {

class OpenedScript {
public:
    void opened(const std::filesystem::path& name, const FileIdentity& identity);

    // The name as it was opened; empty before any script was.
    [[nodiscard]] const std::filesystem::path& name() const noexcept { return given_; }

    // What a save to `target` must still find there: the opened script as it
    // was read (or last saved) when `target` is that script, else nothing. A
    // script that is gone loses nothing by being written anew, so nothing.
    [[nodiscard]] std::optional<FileIdentity> read_as(const std::filesystem::path& target) const;

    // Saves the text to `target` as a window's "Speichern" does: checked
    // against the opened script where `target` is that script, and
    // remembered as it is then. A failure's message is save_failure_message.
    [[nodiscard]] SaveOutcome save(const std::filesystem::path& target, std::string_view text);

    // After a save of `text` to `target` succeeded: when it replaced the
    // opened script, a later save over it checks for the text just written.
    // (A hard link's other name keeps the old file, which stays the opened
    // one.)
    void saved(const std::filesystem::path& target, std::string_view text);

private:
    [[nodiscard]] bool is_opened(
        const std::filesystem::path& target, const std::optional<FileIdentity>& now) const;

    std::filesystem::path given_;
    std::filesystem::path name_; // as far as it resolves, links followed
    std::optional<FileIdentity> identity_;
};

} // namespace kelvadrin
