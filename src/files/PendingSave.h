// One file's save, the steps a batch takes for each of its files. Internal
// to the file library.
#pragma once

#include "FileSystem.h"
#include "ScriptSaving.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kelvadrin {

// One file's save: prepared (its new text written and flushed beside it),
// then put in place. A temporary file not put in place is removed when this
// goes.
class PendingSave {
public:
    PendingSave(const ScriptSave& save, const SaveHook& hook, std::size_t& piece)
        : save_(save)
        , hook_(hook)
        , piece_(piece)
    {
    }
    PendingSave(PendingSave&&) = delete;
    ~PendingSave() { drop_temporary(); }

    // `stay_open`: the temporary file may stay open (without a name, where
    // the system has such files) until it is put in place; a batch larger
    // than the system lets a program hold open names and closes the rest.
    FileFailure prepare(bool stay_open);
    // Whether the file is still the one that was read, by what the system
    // says of it (its content is checked only once it is held).
    FileFailure check();
    FileFailure put_in_place();
    // Where the name goes, to be flushed once a batch is in place.
    [[nodiscard]] std::filesystem::path folder() const;
    [[nodiscard]] bool replaces() const noexcept { return way_ == Way::replace; }
    [[nodiscard]] const std::filesystem::path& target() const noexcept { return target_; }
    // Empty while the temporary file has no name.
    [[nodiscard]] const std::filesystem::path& temporary() const noexcept { return temporary_; }
    // Why prepare or put_in_place failed, where the system said.
    [[nodiscard]] FileReason reason() const noexcept { return reason_; }
    // The temporary file left with the new text after a failed replace.
    [[nodiscard]] const std::filesystem::path& kept() const noexcept { return kept_; }
    // A temporary file that an earlier save of this file left, to remove
    // once the file is held.
    void left_behind(std::filesystem::path name) { left_.push_back(std::move(name)); }

private:
    enum class Way { replace, direct };

    FileFailure make_temporary(bool existing);
    FileFailure write_temporary(bool existing);
    FileFailure hold(os::File& held);
    FileFailure check_content();
    FileFailure after_failed_replace(
        const std::optional<FileIdentity>& old_file, const std::optional<FileIdentity>& new_file);
    bool write_pieces(os::File& file);
    bool give_name();
    bool name_and_close();
    void drop_temporary() noexcept;

    const ScriptSave& save_;
    const SaveHook& hook_;
    std::size_t& piece_;
    std::filesystem::path target_;
    Way way_ = Way::replace;
    os::File file_; // the temporary file while it is open
    std::filesystem::path temporary_; // the temporary file's name, once it has one
    std::filesystem::path kept_;
    FileReason reason_ = FileReason::unknown;
    std::vector<std::filesystem::path> left_;
};

// Finds the temporary files that an earlier save of these files left behind
// (a kill or a crash between naming one and putting it in place), each
// folder looked through once; each save removes its file's while it holds
// the file, so that no other save's file is taken for one.
void find_left_temporaries(std::span<const std::unique_ptr<PendingSave>> saves);

} // namespace kelvadrin
