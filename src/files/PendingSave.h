// One file's save, the steps a batch takes for each of its files. Internal
// to the file library.
#pragma once

#include "FileSystem.h"
#include "ScriptSaving.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>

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

    // `stay_unnamed`: the temporary file may stay open without a name until
    // it is put in place; a large batch names them, as each needs a handle.
    FileFailure prepare(bool stay_unnamed);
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

private:
    enum class Way { replace, direct };

    FileFailure make_temporary(bool existing);
    FileFailure write_temporary(bool existing);
    FileFailure hold(os::File& held);
    FileFailure check_content();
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
};

// Removes the temporary files that an earlier save of these files left
// behind, when the machine went down between naming one and putting it in
// place; each folder is looked through once.
void remove_left_temporaries(std::span<const std::unique_ptr<PendingSave>> saves);

} // namespace kelvadrin
