#include "ScriptFile.h"

#include "FileSystem.h"
#include "Parallel.h"
#include "messages.h"

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace kelvadrin {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t piece_size = std::size_t{1} << 20;

// From this size on a file is read in parts at once, one per processor: most
// of reading a large file is the system giving the memory its first pages,
// which several processors do faster than one.
constexpr std::uint64_t parallel_size = std::uint64_t{8} << 20;

// Reads the first `size` bytes into `data`, a part per processor; false when
// a part failed. A part that comes short (the file shrank meanwhile) leaves
// the rest of it unread: the changed size sends the read round again.
bool read_in_parts(os::File& file, char* data, std::size_t size)
{
    const std::size_t parts = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<char> failed(parts, 0);
    run_shared(parts, [&](std::size_t part) {
        std::size_t at = size / parts * part;
        const std::size_t end = part + 1 == parts ? size : size / parts * (part + 1);
        while (at < end) {
            const std::int64_t got = file.read_at(data + at, std::min(end - at, piece_size), at);
            if (got <= 0) {
                failed[part] = got < 0 ? 1 : 0;
                return;
            }
            at += static_cast<std::size_t>(got);
        }
    });
    return std::none_of(failed.begin(), failed.end(), [](char part_failed) { return part_failed != 0; });
}

// Reads to the end rather than trusting the size: the file may be a pipe, or grow.
bool read_to_end(os::File& file, std::uint64_t expected, FileBytes& bytes, int attempt, const ReadHook& hook)
{
    bytes.resize(0);
    bytes.reserve(static_cast<std::size_t>(expected) + 1);
    std::size_t piece = 0;
    if (expected >= parallel_size) {
        if (!read_in_parts(file, bytes.data(), static_cast<std::size_t>(expected)) || !file.seek(expected))
            return false;
        bytes.resize(static_cast<std::size_t>(expected));
        if (hook)
            hook(attempt, piece++);
    }
    for (;; ++piece) {
        // Within the room made for the expected size, so that the read that
        // finds the end does not grow the buffer.
        const std::size_t done = bytes.size();
        if (bytes.capacity() == done)
            bytes.reserve(2 * done + piece_size);
        const std::int64_t got = file.read(bytes.data() + done, std::min(piece_size, bytes.capacity() - done));
        if (got <= 0)
            return got == 0;
        bytes.resize(done + static_cast<std::size_t>(got));
        if (hook)
            hook(attempt, piece);
    }
}

// The file a name stands for once its symbolic links are followed.
fs::path link_target(fs::path name)
{
    std::error_code error;
    for (int hops = 0; hops < 40 && fs::is_symlink(name, error); ++hops) {
        const fs::path link = fs::read_symlink(name, error);
        if (error)
            break;
        name = link.is_absolute() ? link : name.parent_path() / link;
    }
    return name;
}

bool write_pieces(os::File& file, std::span<const std::string_view> pieces, const WriteHook& hook)
{
    std::size_t count = 0;
    for (std::string_view piece : pieces) {
        // In pieces, so that tests can fail a write in the middle.
        while (!piece.empty()) {
            const std::string_view part = piece.substr(0, piece_size);
            if ((hook && !hook(count++)) || !file.write(part.data(), part.size()))
                return false;
            piece.remove_prefix(part.size());
        }
    }
    return true;
}

// Writes over the file itself: devices and pipes, which cannot be replaced,
// and a file where no file can be made beside it, which is not atomic but the
// only way to save into such a folder. Only a file is flushed to a disk.
FileFailure write_over(const fs::path& name, std::span<const std::string_view> pieces, const WriteHook& hook,
    bool on_disk)
{
    os::File file = os::open_to_write(name, true);
    if (!file.is_open())
        return FileFailure::cannot_create;
    const bool written = write_pieces(file, pieces, hook) && (!on_disk || file.flush_to_disk());
    return file.close() && written ? FileFailure::none : FileFailure::stream_write;
}

// A new file of a name no other file has, beside `target`: ".outpost.con.123456789"
// beside "outpost.con". Not open when the folder takes no new file.
os::File create_beside(const fs::path& target, fs::path& name)
{
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::random_device seed;
    std::minstd_rand random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder / ".";
        name += target.filename();
        name += ".";
        name += std::to_string(random() % 1'000'000'000);
        bool taken = false;
        os::File file = os::create_new(name, taken);
        if (!taken)
            return file;
    }
    return {};
}

// Writes the temporary file, flushed and closed, and puts it in the target's
// place; the temporary file goes on any failure.
bool write_and_replace(os::File file, const fs::path& temporary, const fs::path& target, bool existing,
    std::span<const std::string_view> pieces, const WriteHook& hook)
{
    // The permissions before the text, so the text is never more open than the old file.
    const bool written = (!existing || os::copy_permissions(file, target)) && write_pieces(file, pieces, hook)
        && file.flush_to_disk();
    if (file.close() && written && os::replace(temporary, target))
        return true;
    os::remove(temporary);
    return false;
}

} // namespace

void FileBytes::reserve(std::size_t capacity)
{
    if (capacity <= capacity_)
        return;
    // Not std::make_unique, which would clear every byte.
    std::unique_ptr<char[]> larger(new char[capacity]);
    std::copy_n(data_.get(), size_, larger.get());
    data_ = std::move(larger);
    capacity_ = capacity;
}

std::string file_failure_message(FileFailure failure, std::string_view name)
{
    switch (failure) {
    case FileFailure::none:
        break;
    case FileFailure::cannot_open:
        return cannot_open_message(name);
    case FileFailure::cannot_create:
        return cannot_create_message(name);
    case FileFailure::stream_write:
        return std::string(stream_write_message);
    }
    return {};
}

ScriptRead read_script_file(const fs::path& name, const ReadHook& hook)
{
    ScriptRead result;
    os::File file = os::open_to_read(name);
    os::File::Stamp before;
    if (!file.is_open() || !file.stamp(before) || before.folder) {
        result.failure = FileFailure::cannot_open;
        return result;
    }
    // A file rewritten while we read it is read again, so the text is the old
    // one or the new one rather than a mix of both.
    constexpr int attempts = 5;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (!read_to_end(file, before.size, result.bytes, attempt, hook)) {
            result.bytes.resize(0);
            result.failure = FileFailure::cannot_open;
            return result;
        }
        os::File::Stamp after;
        if (!file.stamp(after) || after == before || !file.seek(0))
            break;
        before = after;
    }
    return result;
}

FileFailure write_script_file(const fs::path& name, std::span<const std::string_view> pieces, const WriteHook& hook)
{
    const fs::path target = link_target(name);
    const os::Kind kind = os::kind_of(target);
    if (kind == os::Kind::folder)
        return FileFailure::cannot_create;
    if (kind == os::Kind::other)
        return write_over(target, pieces, hook, false);
    const bool existing = kind == os::Kind::regular;
    // A file the user may not write is refused, never replaced through the
    // folder's rights; one that others hold open is left to them.
    if (existing && !os::open_to_write(target, false).is_open())
        return FileFailure::cannot_create;
    fs::path temporary;
    os::File file = create_beside(target, temporary);
    if (!file.is_open())
        return existing ? write_over(target, pieces, hook, true) : FileFailure::cannot_create;
    return write_and_replace(std::move(file), temporary, target, existing, pieces, hook) ? FileFailure::none
                                                                                         : FileFailure::stream_write;
}

} // namespace kelvadrin
