#include "OpenedScript.h"

#include "ContentHash.h"
#include "ScriptSaving.h"

#include <system_error>

namespace kelvadrin {
namespace {

std::filesystem::path resolved(const std::filesystem::path& name)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(name, error);
    return error ? std::filesystem::absolute(name, error).lexically_normal() : path;
}

} // namespace

void OpenedScript::opened(const std::filesystem::path& name, const FileIdentity& identity)
{
    given_ = name;
    name_ = resolved(name);
    identity_ = identity;
}

// The same name counts even when another program has put a new file there
// (an editor saving by renaming); another name counts when it leads to the
// same file (a hard link). `now` is the file `target` names.
bool OpenedScript::is_opened(
    const std::filesystem::path& target, const std::optional<FileIdentity>& now) const
{
    return identity_ && (resolved(target) == name_ || (now && now->same_file(*identity_)));
}

std::optional<FileIdentity> OpenedScript::read_as(const std::filesystem::path& target) const
{
    const std::optional<FileIdentity> now = file_identity(target);
    return now && is_opened(target, now) ? identity_ : std::nullopt;
}

FileFailure OpenedScript::save(const std::filesystem::path& target, std::string_view text)
{
    const FileFailure failure = write_script_file(ScriptSave{target, {text}, read_as(target)});
    if (failure == FileFailure::none)
        saved(target, text);
    return failure;
}

void OpenedScript::saved(const std::filesystem::path& target, std::string_view text)
{
    const std::optional<FileIdentity> now = file_identity(target);
    if (!is_opened(target, now))
        return;
    // Gone again already: the next save over it is refused, as for any change.
    identity_ = now.value_or(FileIdentity{});
    identity_->content = content_hash(text);
}

} // namespace kelvadrin
