#include "ScriptBatch.h"

#include "ContentHash.h"
#include "Memory.h"
#include "ScriptReading.h"
#include "lines.h"

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

namespace kelvadrin {

BatchInput read_batch_input(
    const std::filesystem::path& path, const std::optional<std::filesystem::path>& target)
{
    ScriptRead read = read_script_file(path);
    if (read.failure != FileFailure::none)
        return {{}, read.failure, read.nul_line, std::nullopt};
    BatchInput input{std::move(read.bytes), FileFailure::none, 0, read.identity};
    // Only bytes that a save must find again are hashed: it costs a pass over them.
    bool saved_over = false;
    if (target) {
        const std::optional<FileIdentity> now = *target == path ? read.identity : file_identity(*target);
        saved_over = now && now->same_file(read.identity);
    }
    if (saved_over)
        input.read_as->content = content_hash(input.bytes);
    return input;
}

BatchInput batch_input(FileBytes bytes)
{
    if (const std::size_t line = line_of_first_nul(bytes); line != 0)
        return {{}, FileFailure::not_text, line, std::nullopt};
    return {std::move(bytes), FileFailure::none, 0, std::nullopt};
}

std::size_t edit_piece_size(std::size_t size)
{
    // Two pieces a processor at least, so that none waits for another;
    // three quarters of a megabyte at most, so that the pieces all threads
    // hold at once are little memory; not much smaller, as each piece given
    // back costs the system a word with every processor.
    const std::size_t processors = std::max(1U, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(size / (2 * processors), std::size_t{1} << 17, 3 * (std::size_t{1} << 18));
}

EditedScript edit_bytes(
    FileBytes bytes, const ShiftPlan& plan, BreaksWritten written, std::optional<std::size_t> piece_size)
{
    // So that the script and its new text are not both whole in memory.
    return edit_script(
        bytes, plan, LineBreaks::any, piece_size.value_or(edit_piece_size(bytes.size())),
        [](std::string_view piece) { release_memory(piece.data(), piece.data() + piece.size()); }, written);
}

std::optional<SameFile> same_file_twice(std::span<const BatchScript> scripts)
{
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const std::optional<FileIdentity>& one = scripts[i].read_as;
            const std::optional<FileIdentity>& other = scripts[j].read_as;
            if (one && other && one->same_file(*other))
                return SameFile{i, j};
        }
    }
    return std::nullopt;
}

std::string same_file_message(std::string_view earlier_name)
{
    return "the same file as " + std::string(earlier_name);
}

namespace {

// The files that took their new text and those that did not.
std::string half_done_message(std::span<const BatchTarget> targets, std::size_t replaced)
{
    std::string text = "replaced:";
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (i == replaced)
            text += "; not replaced:";
        text += (i == 0 || i == replaced ? " " : ", ") + targets[i].name;
    }
    return text;
}

} // namespace

BatchSaved save_batch(
    std::span<const BatchScript> scripts, std::span<const BatchTarget> targets, const SaveHook& hook)
{
    std::vector<ScriptSave> saves;
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        // Saved over its own input, the file must still be the one read, as
        // the windows check the script they opened.
        std::optional<FileIdentity> read_as;
        if (scripts[i].read_as)
            read_as = read_as_at(scripts[i].path, *scripts[i].read_as, targets[i].path);
        const std::vector<std::string>& pieces = scripts[i].edited.pieces;
        saves.push_back({targets[i].path, {pieces.begin(), pieces.end()}, read_as});
    }
    return save_texts(saves, targets, hook);
}

BatchSaved save_texts(
    std::span<const ScriptSave> saves, std::span<const BatchTarget> targets, const SaveHook& hook)
{
    const SaveOutcome outcome = write_script_files(saves, hook);
    BatchSaved saved{outcome.failure, outcome.failed, outcome.replaced, {}, {}};
    if (outcome.failure == FileFailure::none)
        return saved;
    saved.message = save_failure_message(outcome, targets[outcome.failed].name);
    if (outcome.replaced > 0)
        saved.half_done = half_done_message(targets, outcome.replaced);
    return saved;
}

} // namespace kelvadrin
