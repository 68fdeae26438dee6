/*
 * Reads a folder's scripts into memory, holds an edited result beside each text, and writes
 * results or earlier texts back to disk. Data runs from open, which fills scripts_, through start,
 * which sets moved, to save, which writes the results that differ. scripts_ and opened_texts_
 * share one index, so both keep the length and order open gave them. save and undo both go through
 * write and then hand each text that reached the disk to take_text, which brings the entry in line
 * with its file. A save without a start before it finds nothing changed to write.
 */
#include "Level.h"

#include "ContentHash.h"
#include "ScriptReading.h"
#include "script_index.h"

#include <system_error>
#include <utility>

namespace kelvadrin {
namespace {

using Texts = std::vector<std::vector<std::string_view>>;

PlacedCounts count_placed(std::string_view bytes)
{
    const ScriptIndex index(
        bytes, {LineKind::position, LineKind::area_point, LineKind::sound_position}, LineBreaks::any);
    PlacedCounts placed;
    for (const IndexedLine& line : index.lines()) {
        switch (line.kind) {
        case LineKind::position:
            ++placed.positions;
            break;
        case LineKind::area_point:
            ++placed.area_points;
            break;
        case LineKind::sound_position:
            ++placed.sound_positions;
            break;
        default:
            break;
        }
    }
    return placed;
}

// The size is asked first, so a script that does not fit is turned away before its bytes are
// loaded. If the size cannot be had, the fit test is skipped and read_script_file's own result
// decides.
LevelScript read_script(const FoundScript& found, const Level::Fits& fits)
{
    LevelScript script;
    script.name = found.name;
    script.path = found.path;
    std::error_code no_size;
    script.size = std::filesystem::file_size(found.path, no_size);
    if (!no_size && fits && !fits(script.size)) {
        script.too_large = true;
        return script;
    }
    ScriptRead read = read_script_file(found.path);
    script.failure = read.failure;
    script.nul_line = read.nul_line;
    if (read.failure != FileFailure::none)
        return script;
    script.bytes = std::move(read.bytes);
    // Counted from the bytes actually read, since the file may have changed after its size was
    // asked.
    script.size = script.bytes.size();
    script.read_as = read.identity;
    script.read_as.content = content_hash(script.bytes);
    script.placed = count_placed(script.bytes);
    script.takes_part = script.placed.any();
    return script;
}

// Compares piece by piece without joining. With pieces "ab" and "c" against "abcd", both match but
// at ends at 3, not 4, so the answer is false. at moves on only past a match, so it never exceeds
// text.size() and substr cannot throw.
bool same_text(const std::vector<std::string>& pieces, std::string_view text)
{
    std::size_t at = 0;
    for (const std::string& piece : pieces) {
        if (text.substr(at, piece.size()) != piece)
            return false;
        at += piece.size();
    }
    return at == text.size();
}

} // namespace

bool LevelScript::changed() const noexcept
{
    return moved && !same_text(moved->pieces, bytes);
}

// Adds up the sizes first, so that the appends need no further allocation.
std::string joined_text(const EditedScript& edited)
{
    std::size_t size = 0;
    for (const std::string& piece : edited.pieces)
        size += piece.size();
    std::string text;
    text.reserve(size);
    for (const std::string& piece : edited.pieces)
        text += piece;
    return text;
}

Level Level::open(const std::filesystem::path& folder, const Fits& fits)
{
    ScriptFolder found = find_scripts(folder);
    Level level;
    level.opened_ = found.opened;
    level.problems_ = std::move(found.problems);
    for (const FoundScript& script : found.scripts)
        level.scripts_.push_back(read_script(script, fits));
    level.opened_texts_.resize(level.scripts_.size());
    return level;
}

// An index out of range throws from at() before anything changes.
void Level::set_takes_part(std::size_t script, bool takes_part)
{
    LevelScript& one = scripts_.at(script);
    one.takes_part = takes_part && one.readable() && one.placed.any();
    drop_results();
}

std::optional<LevelFailure> Level::start(const ShiftPlan& plan)
{
    drop_results();
    for (std::size_t i = 0; i < scripts_.size(); ++i) {
        LevelScript& script = scripts_[i];
        if (!script.takes_part)
            continue;
        script.moved = edit_script(script.bytes, plan, LineBreaks::any, edit_piece_size(script.bytes.size()),
            {}, BreaksWritten::kept);
        if (script.moved->failure) {
            // The failure's parts are taken out of script.moved before drop_results destroys it.
            LevelFailure failure{i, std::move(*script.moved->failure), script.moved->echoes,
                std::move(script.moved->working_text)};
            drop_results();
            return failure;
        }
    }
    return std::nullopt;
}

void Level::drop_results() noexcept
{
    for (LevelScript& script : scripts_)
        script.moved.reset();
}

bool Level::moved() const noexcept
{
    for (const LevelScript& script : scripts_) {
        if (script.moved)
            return true;
    }
    return false;
}

std::vector<std::size_t> Level::changed() const
{
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < scripts_.size(); ++i) {
        if (scripts_[i].changed())
            changed.push_back(i);
    }
    return changed;
}

LevelSaved Level::save(const SaveHook& hook)
{
    // Fixed before writing, because take_text resets moved and would change what changed()
    // returns. The views in texts point into moved->pieces, which must stay untouched until write
    // returns.
    const std::vector<std::size_t> which = changed();
    Texts texts;
    for (const std::size_t i : which) {
        const std::vector<std::string>& pieces = scripts_[i].moved->pieces;
        texts.emplace_back(pieces.begin(), pieces.end());
    }
    LevelSaved saved = write(which, texts, hook);
    // The scripts replaced are taken to be the first ones in which. If which is {1, 4, 6} and
    // written is 1, only script 1 takes its new text; 4 and 6 keep their results.
    for (std::size_t k = 0; k < saved.written; ++k) {
        const std::size_t i = which[k];
        std::string text = joined_text(*scripts_[i].moved);
        // Only the first save stores the old text. After a second save, undo still goes back to
        // the text as opened, not to the first save's.
        if (!opened_texts_[i])
            opened_texts_[i] = std::move(scripts_[i].bytes);
        take_text(i, FileBytes(text));
    }
    if (saved.batch.failure == FileFailure::none)
        drop_results(); // those left moved nothing
    return saved;
}

std::vector<std::size_t> Level::undoable() const
{
    std::vector<std::size_t> undoable;
    for (std::size_t i = 0; i < opened_texts_.size(); ++i) {
        if (opened_texts_[i])
            undoable.push_back(i);
    }
    return undoable;
}

LevelSaved Level::undo(const SaveHook& hook)
{
    const std::vector<std::size_t> which = undoable();
    Texts texts;
    for (const std::size_t i : which)
        texts.push_back({opened_texts_[i]->view()});
    LevelSaved saved = write(which, texts, hook);
    if (saved.written > 0)
        drop_results(); // made from the texts saved
    for (std::size_t k = 0; k < saved.written; ++k) {
        const std::size_t i = which[k];
        take_text(i, std::move(*opened_texts_[i]));
        // Moving from the value leaves the optional engaged, so without the reset undoable() would
        // list this script again. Scripts not written keep their text and can still be undone.
        opened_texts_[i].reset();
    }
    return saved;
}

// saves, targets and texts run parallel to which: entry k of each is about script which[k].
LevelSaved Level::write(const std::vector<std::size_t>& which, const Texts& texts, const SaveHook& hook)
{
    std::vector<ScriptSave> saves;
    std::vector<BatchTarget> targets;
    for (std::size_t k = 0; k < which.size(); ++k) {
        const LevelScript& script = scripts_[which[k]];
        // Over itself: the file must still be the one read, and hold its text.
        saves.push_back({script.path, texts[k], script.read_as});
        targets.push_back({script.path, script.name});
    }
    LevelSaved saved{save_texts(saves, targets, hook), which, 0};
    saved.written = saved.batch.failure == FileFailure::none ? which.size() : saved.batch.replaced;
    return saved;
}

// The file holds the text now, as far as the level knows: a later save over
// it must find it so.
void Level::take_text(std::size_t script, FileBytes text)
{
    LevelScript& one = scripts_[script];
    one.moved.reset();
    one.bytes = std::move(text);
    one.size = one.bytes.size();
    // Gone again already: the next save over it is refused, as for any change.
    one.read_as = file_identity(one.path).value_or(FileIdentity{});
    // Hashed from the text held here, not from the file read again.
    one.read_as.content = content_hash(one.bytes);
    one.placed = count_placed(one.bytes);
}

} // namespace kelvadrin
