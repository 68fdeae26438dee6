#include "ScriptReading.h"

#include "ContentHash.h"
#include "FileSystem.h"
#include "Parallel.h"
#include "lines.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace kelvadrin {
namespace {

namespace fs = std::filesystem;

// From this size on a file is read in parts at once, one per processor: most
// of reading a large file is the system giving the memory its first pages,
// which several processors do faster than one.
constexpr std::uint64_t parallel_size = std::uint64_t{8} << 20;

enum class Attempt { read, changed, failed };

// Reads the first `size` bytes into `data`, a part per processor. A part
// that comes short means the file shrank meanwhile: the bytes after it were
// never read, so the read counts as changed.
Attempt read_in_parts(os::File& file, char* data, std::size_t size)
{
    const std::size_t parts = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<Attempt> outcome(parts, Attempt::read);
    run_shared(parts, [&](std::size_t part) {
        std::size_t at = size / parts * part;
        const std::size_t end = part + 1 == parts ? size : size / parts * (part + 1);
        while (at < end) {
            const std::int64_t got = file.read_at(data + at, std::min(end - at, file_piece_size), at);
            if (got <= 0) {
                outcome[part] = got < 0 ? Attempt::failed : Attempt::changed;
                return;
            }
            at += static_cast<std::size_t>(got);
        }
    });
    for (const Attempt part : {Attempt::failed, Attempt::changed}) {
        if (std::find(outcome.begin(), outcome.end(), part) != outcome.end())
            return part;
    }
    return Attempt::read;
}

// Reads to the end rather than trusting the size: the file may be a pipe, or
// grow. Changed when the file is not as it was before the read.
Attempt read_once(os::File& file, FileIdentity& before, FileBytes& bytes, int attempt, const ReadHook& hook)
{
    bytes.resize(0);
    bytes.reserve(static_cast<std::size_t>(before.size) + 1);
    std::size_t piece = 0;
    if (before.size >= parallel_size) {
        const Attempt parts = read_in_parts(file, bytes.data(), static_cast<std::size_t>(before.size));
        if (parts != Attempt::read)
            return parts;
        if (!file.seek(before.size))
            return Attempt::failed;
        bytes.resize(static_cast<std::size_t>(before.size));
        if (hook)
            hook(attempt, piece++);
    }
    for (;; ++piece) {
        // Within the room made for the expected size, so that the read that
        // finds the end does not grow the buffer.
        const std::size_t done = bytes.size();
        if (bytes.capacity() == done)
            bytes.reserve(2 * done + file_piece_size);
        const std::int64_t got
            = file.read(bytes.data() + done, std::min(file_piece_size, bytes.capacity() - done));
        if (got < 0)
            return Attempt::failed;
        if (got == 0)
            break;
        bytes.resize(done + static_cast<std::size_t>(got));
        if (hook)
            hook(attempt, piece);
    }
    const std::optional<FileIdentity> after = file.identity();
    if (!after)
        return Attempt::failed;
    const bool changed = *after != before || bytes.size() != before.size;
    before = *after;
    return changed ? Attempt::changed : Attempt::read;
}

} // namespace

ScriptRead read_script_file(const fs::path& name, const ReadHook& hook)
{
    ScriptRead result;
    result.failure = FileFailure::cannot_open;
    os::File file = os::open_to_read(name);
    std::optional<FileIdentity> before = file.is_open() ? file.identity() : std::nullopt;
    if (!before || before->folder)
        return result;
    // A file rewritten while we read it is read again, so the text is the old
    // one or the new one rather than a mix of both.
    constexpr int attempts = 5;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const Attempt outcome = read_once(file, *before, result.bytes, attempt, hook);
        if (outcome == Attempt::failed)
            break;
        if (outcome == Attempt::read) {
            result.identity = *before;
            result.nul_line = line_of_first_nul(result.bytes);
            result.failure = result.nul_line == 0 ? FileFailure::none : FileFailure::not_text;
            if (result.failure == FileFailure::none)
                return result;
            break;
        }
        if (!file.seek(0))
            break;
    }
    result.bytes.resize(0);
    return result;
}

std::optional<FileIdentity> file_identity(const fs::path& name) noexcept
{
    return os::identity_of(name);
}

ScriptText read_script_text(const fs::path& name, const ReadHook& hook)
{
    const ScriptRead read = read_script_file(name, hook);
    ScriptText script{{}, read.failure, read.nul_line, read.identity};
    if (read.failure == FileFailure::none) {
        script.identity.content = content_hash(read.bytes);
        script.text = normalize_line_breaks(read.bytes);
    }
    return script;
}

} // namespace kelvadrin
