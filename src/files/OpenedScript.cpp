/*
 * Remembers the script last opened by name and identity, so that a save over it passes on the
 * identity recorded earlier, and a successful save records the new one; before opened() runs, no
 * target counts as that script.
 */
#include "OpenedScript.h"

#include "ContentHash.h"
#include "ScriptSaving.h"

namespace kelvadrin {

void OpenedScript::opened(const std::filesystem::path& name, const FileIdentity& identity)
{
    given_ = name;
    name_ = resolved_name(name);
    identity_ = identity;
}

bool OpenedScript::is_opened(
    const std::filesystem::path& target, const std::optional<FileIdentity>& now) const
{
    return identity_ && names_script_read(name_, *identity_, target, now);
}

std::optional<FileIdentity> OpenedScript::read_as(const std::filesystem::path& target) const
{
    const std::optional<FileIdentity> now = file_identity(target);
    // The recorded identity, not the one just looked up, which would hide a change made since.
    return now && is_opened(target, now) ? identity_ : std::nullopt;
}

SaveOutcome OpenedScript::save(const std::filesystem::path& target, std::string_view text)
{
    const ScriptSave save{target, {text}, read_as(target)};
    SaveOutcome outcome = write_script_files(std::span<const ScriptSave>(&save, 1));
    if (outcome.failure == FileFailure::none)
        saved(target, text);
    return outcome;
}

void OpenedScript::saved(const std::filesystem::path& target, std::string_view text)
{
    const std::optional<FileIdentity> now = file_identity(target);
    // A save under another name leaves the record alone.
    if (!is_opened(target, now))
        return;
    // Gone again already: the next save over it is refused, as for any change.
    identity_ = now.value_or(FileIdentity{});
    // Set last, as the assignment above replaces the whole identity.
    identity_->content = content_hash(text);
}

} // namespace kelvadrin
