#include "PendingSave.h"

#include "ContentHash.h"
#include "FileBytes.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace kelvadrin {
namespace {

namespace fs = std::filesystem;

// How long a save waits for another save of the same file, and how often it
// looks again meanwhile.
constexpr std::chrono::seconds longest_wait{10};
constexpr std::chrono::milliseconds wait_step{50};

fs::path folder_of(const fs::path& file)
{
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

// The file a name stands for once its symbolic links are followed; nothing
// for links that lead round in a circle, or on and on.
std::optional<fs::path> link_target(fs::path name)
{
    std::error_code error;
    for (int hops = 0; hops < 40; ++hops) {
        if (!fs::is_symlink(name, error))
            return name;
        const fs::path link = fs::read_symlink(name, error);
        if (error)
            return std::nullopt;
        name = link.is_absolute() ? link : name.parent_path() / link;
    }
    return std::nullopt;
}

bool passes(const SaveHook& hook, SaveStep step, std::size_t piece = 0)
{
    return !hook || hook(step, piece);
}

// `name` cut to at most `size` code units, never inside a character.
template <class Char> std::basic_string<Char> cut_name(std::basic_string<Char> name, std::size_t size)
{
    if (name.size() <= size)
        return name;
    // A UTF-8 continuation byte, or the second half of a UTF-16 pair.
    const auto inside = [](Char c) {
        if constexpr (sizeof(Char) == 1)
            return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        else
            return c >= 0xDC00 && c <= 0xDFFF;
    };
    while (size > 0 && inside(name[size]))
        --size;
    name.resize(size);
    return name;
}

// ".outpost.con.kelvadrin-1f2e3d4c" beside "outpost.con": what it is, should
// it ever be left behind; shorter when the target's own name is long.
fs::path temporary_name(const fs::path& target, std::size_t target_name_size)
{
    static thread_local std::mt19937 random{std::random_device{}()};
    constexpr char hex[] = "0123456789abcdef";
    std::string tail = ".kelvadrin-";
    for (auto bits = static_cast<std::uint32_t>(random()), i = 0U; i < 8; ++i, bits >>= 4)
        tail += hex[bits & 0xF];
    fs::path name = folder_of(target) / ".";
    name += cut_name(target.filename().native(), target_name_size);
    name += tail;
    return name;
}

// The target's name within a name that temporary_name gave (".X.kelvadrin-"
// and eight hex digits); nothing for any other name.
std::optional<fs::path::string_type> target_in_temporary_name(const fs::path::string_type& name)
{
    constexpr std::string_view tail = ".kelvadrin-";
    constexpr std::size_t hex_digits = 8;
    if (name.size() < 1 + tail.size() + hex_digits || name.front() != '.')
        return std::nullopt;
    const std::size_t at = name.size() - hex_digits - tail.size();
    if (!std::equal(tail.begin(), tail.end(), name.begin() + static_cast<std::ptrdiff_t>(at))
        || !std::all_of(name.end() - hex_digits, name.end(),
            [](auto c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return std::nullopt;
    return name.substr(1, at - 1);
}

// Tries temporary names beside `target` in `name` until `make` makes a
// file of one (or a name the system refuses): another name when one is
// taken, a shorter one when it may be too long. Not every system says that a
// name is too long (wine: "not found"), so any failure but a refusal is tried
// again with a shorter one.
template <class Make> os::Creation name_temporary(const fs::path& target, fs::path& name, const Make& make)
{
    std::size_t target_name_size = target.filename().native().size();
    os::Creation creation = os::Creation::failed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporary_name(target, target_name_size);
        creation = make(name);
        const bool shorter = target_name_size > 0
            && (creation == os::Creation::too_long || creation == os::Creation::failed);
        if (shorter)
            target_name_size = target_name_size > 32 ? 32 : 0;
        else if (creation != os::Creation::taken)
            return creation;
    }
    return creation;
}

// Why the call that just failed failed, where the system said; `when_denied`
// is whose rights refused it, the file's or its folder's.
FileReason reason_now(FileReason when_denied)
{
    switch (os::last_cause()) {
    case os::Cause::read_only_file_system:
        return FileReason::read_only_file_system;
    case os::Cause::no_space:
        return FileReason::disk_full;
    case os::Cause::denied:
        return when_denied;
    case os::Cause::other:
        break;
    }
    return FileReason::unknown;
}

} // namespace

FileFailure PendingSave::prepare(bool stay_open)
{
    const std::optional<fs::path> target = link_target(save_.name);
    if (!target || os::is_device_name(*target))
        return FileFailure::cannot_create;
    target_ = *target;
    bool existing = false;
    switch (os::kind_of(target_)) {
    case os::Kind::folder:
    case os::Kind::loop:
        return FileFailure::cannot_create;
    case os::Kind::other:
        way_ = Way::direct;
        return FileFailure::none;
    case os::Kind::regular:
        existing = true;
        break;
    case os::Kind::missing:
        break;
    }
    // A file the user may not write is refused, never replaced through the
    // folder's rights; one that others hold open is left to them.
    if (existing && !os::open_to_write(target_, false).is_open()) {
        reason_ = reason_now(FileReason::read_only_file);
        return FileFailure::cannot_create;
    }
    if (!os::lets_files_be_replaced(folder())) {
        reason_ = FileReason::folder_append_only;
        return FileFailure::folder_refused;
    }
    if (const FileFailure changed = check(); changed != FileFailure::none)
        return changed;
    if (const FileFailure made = make_temporary(existing); made != FileFailure::none)
        return made;
    if (const FileFailure written = write_temporary(existing); written != FileFailure::none)
        return written;
    // An unnamed file stays open, its only handle, until it is put in place;
    // a named one too, so that no other program may remove it meanwhile.
    if (stay_open)
        return FileFailure::none;
    if (temporary_.empty() ? name_and_close() : file_.close())
        return FileFailure::none;
    reason_ = reason_now(FileReason::unknown);
    return FileFailure::stream_write;
}

// Without a name where the system allows it, so that a kill leaves nothing;
// open to its owner alone until it has what the old file had. A folder
// that takes no new file refuses the save: rewriting the old file in place
// could leave it half written.
FileFailure PendingSave::make_temporary(bool existing)
{
    os::Creation creation = os::Creation::failed;
    if (passes(hook_, SaveStep::unnamed_file))
        file_ = os::create_unnamed(folder(), existing, creation);
    if (!file_.is_open() && creation != os::Creation::denied) {
        if (!passes(hook_, SaveStep::named_file))
            return FileFailure::cannot_create;
        creation = name_temporary(target_, temporary_, [&](const fs::path& name) {
            os::Creation made = os::Creation::failed;
            file_ = os::create_new(name, existing, made);
            return made;
        });
        if (file_.is_open())
            os::remove_on_interrupt(temporary_);
        else
            temporary_.clear();
    }
    if (file_.is_open())
        return FileFailure::none;
    // A new script that cannot be made is one the folder refuses; an old
    // one could have been written in place, so its refusal says why not.
    if (creation == os::Creation::denied) {
        reason_ = FileReason::folder_not_writable;
        return existing ? FileFailure::folder_refused : FileFailure::cannot_create;
    }
    reason_ = reason_now(FileReason::folder_not_writable);
    return FileFailure::cannot_create;
}

// The old file's attributes once the text is written, as writing clears
// set-ID bits and capabilities, and before the flush, which takes both down.
FileFailure PendingSave::write_temporary(bool existing)
{
    if (!write_pieces(file_))
        return FileFailure::stream_write;
    if (existing && !(passes(hook_, SaveStep::attributes) && os::copy_attributes(file_, target_)))
        return FileFailure::cannot_create;
    if (!passes(hook_, SaveStep::flush))
        return FileFailure::stream_write;
    if (!file_.flush_to_disk()) {
        reason_ = reason_now(FileReason::unknown);
        return FileFailure::stream_write;
    }
    return FileFailure::none;
}

bool PendingSave::write_pieces(os::File& file)
{
    for (std::string_view piece : save_.pieces) {
        // In pieces, so that tests can fail a write in the middle.
        while (!piece.empty()) {
            const std::string_view part = piece.substr(0, file_piece_size);
            if (!passes(hook_, SaveStep::write, piece_++))
                return false;
            if (!file.write(part.data(), part.size())) {
                reason_ = reason_now(FileReason::unknown);
                return false;
            }
            piece.remove_prefix(part.size());
        }
    }
    return true;
}

// Flushed again once it has a name: btrfs, after a power cut, brings back a
// file that was flushed only while it had none as an empty one.
bool PendingSave::name_and_close()
{
    return give_name() && file_.flush_to_disk() && file_.close();
}

bool PendingSave::give_name()
{
    const os::Creation creation = name_temporary(target_, temporary_, [this](const fs::path& name) {
        os::remove_on_interrupt(name);
        const os::Creation named = os::name_unnamed(file_, name);
        if (named != os::Creation::made)
            os::keep_on_interrupt(name);
        return named;
    });
    if (creation != os::Creation::made)
        temporary_.clear();
    return creation == os::Creation::made;
}

FileFailure PendingSave::check()
{
    if (way_ == Way::direct)
        return FileFailure::none;
    if (!passes(hook_, SaveStep::check))
        return FileFailure::changed;
    if (!save_.read_as)
        return FileFailure::none;
    return os::identity_of(target_) == save_.read_as ? FileFailure::none : FileFailure::changed;
}

// Read again whole: a change that kept the size and whose time was set back
// (or fell in the file system's time step) shows only in the bytes.
FileFailure PendingSave::check_content()
{
    if (!save_.read_as || !save_.read_as->content)
        return FileFailure::none;
    return file_content_hash(target_) == save_.read_as->content ? FileFailure::none : FileFailure::changed;
}

// Waits a while for another save that holds the file.
FileFailure PendingSave::hold(os::File& held)
{
    const auto until = std::chrono::steady_clock::now() + longest_wait;
    for (bool busy = false;; std::this_thread::sleep_for(wait_step)) {
        held = os::hold_against_other_saves(target_, busy);
        if (!busy)
            return FileFailure::none;
        if (!passes(hook_, SaveStep::wait) || std::chrono::steady_clock::now() >= until)
            return FileFailure::busy;
    }
}

FileFailure PendingSave::put_in_place()
{
    if (way_ == Way::direct) {
        os::File device = os::open_to_write(target_, true);
        if (!device.is_open()) {
            reason_ = reason_now(FileReason::read_only_file);
            return FileFailure::cannot_create;
        }
        const bool written = write_pieces(device);
        return device.close() && written ? FileFailure::none : FileFailure::stream_write;
    }
    // From the check to the replace, so another save of the file waits and
    // then finds it changed, rather than both finding it as they read it.
    os::File held;
    if (const FileFailure busy = hold(held); busy != FileFailure::none)
        return busy;
    if (const FileFailure changed = check(); changed != FileFailure::none)
        return changed;
    if (const FileFailure changed = check_content(); changed != FileFailure::none)
        return changed;
    for (const fs::path& left : left_)
        os::remove(left);
    // Windows replaces only closed files.
    if (temporary_.empty() ? !name_and_close() : !file_.close()) {
        reason_ = reason_now(FileReason::unknown);
        return FileFailure::stream_write;
    }
    const std::optional<FileIdentity> old_file = os::identity_of(target_);
    const std::optional<FileIdentity> new_file = os::identity_of(temporary_);
    if (!passes(hook_, SaveStep::replace) || !os::replace(temporary_, target_))
        return after_failed_replace(old_file, new_file);
    os::keep_on_interrupt(temporary_);
    temporary_.clear();
    return FileFailure::none;
}

// Whatever a failed replace did, a whole text stays under a name: the
// temporary file goes only where the old file is found in its place.
FileFailure PendingSave::after_failed_replace(
    const std::optional<FileIdentity>& old_file, const std::optional<FileIdentity>& new_file)
{
    const std::optional<FileIdentity> now = os::identity_of(target_);
    if (now == old_file)
        return FileFailure::stream_write;
    // The new file took the name though the system said it did not; or
    // nothing has it, and the new file takes it now.
    const bool in_place = now && new_file && now->same_file(*new_file);
    if (in_place
        || (!now && passes(hook_, SaveStep::take_free_name) && os::move_to_free_name(temporary_, target_))) {
        os::keep_on_interrupt(temporary_);
        temporary_.clear();
        return FileFailure::none;
    }
    os::keep_on_interrupt(temporary_);
    kept_ = std::exchange(temporary_, {});
    return FileFailure::kept;
}

fs::path PendingSave::folder() const
{
    return folder_of(target_);
}

void find_left_temporaries(std::span<const std::unique_ptr<PendingSave>> saves)
{
    // Per folder: its targets' saves by their names as temporary names hold
    // them, and the temporary files of this batch, which are not left over.
    std::map<fs::path, std::pair<std::map<fs::path::string_type, PendingSave*>, std::set<fs::path>>> folders;
    for (const std::unique_ptr<PendingSave>& save : saves) {
        if (!save->replaces())
            continue;
        auto& [targets, own] = folders[save->folder()];
        const fs::path::string_type name = save->target().filename().native();
        targets.try_emplace(name, save.get());
        targets.try_emplace(cut_name(name, 32), save.get());
        own.insert(save->temporary());
    }
    for (const auto& [folder, names] : folders) {
        const auto& [targets, own] = names;
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            const std::optional<fs::path::string_type> target
                = target_in_temporary_name(entry->path().filename().native());
            const auto save = target ? targets.find(*target) : targets.end();
            if (save != targets.end() && !own.contains(entry->path()))
                save->second->left_behind(entry->path());
        }
    }
}

void PendingSave::drop_temporary() noexcept
{
    file_.close();
    if (temporary_.empty())
        return;
    os::remove(temporary_);
    os::keep_on_interrupt(temporary_);
}

} // namespace kelvadrin
