#include "script_edit.h"

#include "Parallel.h"
#include "apply.h"
#include "script_index.h"
#include "script_writer.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

namespace kelvadrin {
namespace {

// What is kept of a piece once it is written.
struct Piece {
    std::string_view source;
    std::string text;
    AppliedPlan applied; // without edits
    std::vector<VariableUse> uses; // its lines counted from its first
    std::vector<VariableUse> staying_uses; // by lines that do not move, counted so too
    std::vector<std::string> declared; // the names its declarations give
    std::size_t line_count = 0;
};

// What a piece's edit keeps from part to part, and the next piece from it:
// fresh memory costs a page fault for every page, and one part's index at a
// time is enough.
struct Storage {
    std::optional<ScriptIndex> index;
    std::vector<Edit> edits;
};

// The storages of one edit of a script, each lent to one piece at a time, so
// that there are as many as pieces are edited at once. Not thread_local: when
// a thread ends, MinGW's emulated thread-local storage frees an object's
// memory before it runs the object's destructor, which then corrupts the heap
// of the Windows programs.
class StoragePool {
public:
    [[nodiscard]] std::unique_ptr<Storage> lend()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (free_.empty())
            return std::make_unique<Storage>();
        std::unique_ptr<Storage> storage = std::move(free_.back());
        free_.pop_back();
        return storage;
    }
    void take_back(std::unique_ptr<Storage> storage)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(std::move(storage));
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<Storage>> free_;
};

// Adds what a part of a text, whose first line is `first` of the whole,
// applied to what the parts before it did; false once it has failed.
bool add_part(AppliedPlan& whole, AppliedPlan&& part, std::size_t first)
{
    whole.counts += part.counts;
    for (LeftPosition& left : part.left_positions) {
        left.line += first;
        whole.left_positions.push_back(std::move(left));
    }
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (part.echoes[axis])
            whole.echoes[axis] = part.echoes[axis];
    }
    whole.working_text = std::move(part.working_text);
    whole.lines = first + part.lines;
    if (!part.failure)
        return true;
    whole.failure = std::move(part.failure);
    whole.failure->line += first;
    return false;
}

class PieceEdit {
public:
    // Each piece is indexed in parts of this size, so that a thread holds
    // little of an index at a time.
    static constexpr std::size_t part_size = std::size_t{1} << 14;

    PieceEdit(const ShiftPlan& plan, LineBreaks breaks, const PieceDone& done, BreaksWritten written)
        : plan_(plan)
        , kinds_(plan.kinds())
        , breaks_(breaks)
        , written_(written)
        , done_(done)
    {
    }

    // The piece indexed, applied with the variables `names` and written.
    void edit(Piece& piece, const PositionNames& names, bool first_time) const
    {
        std::unique_ptr<Storage> lent = storages_.lend();
        Storage& storage = *lent;
        if (!storage.index)
            storage.index.emplace(kinds_, breaks_);
        ScriptIndex& index = *storage.index;
        piece.text.clear();
        piece.applied = {};
        if (first_time) {
            piece.uses.clear();
            piece.staying_uses.clear();
            piece.declared.clear();
        }
        std::size_t first = 0;
        bool going = true;
        for (const std::string_view part : cut_after_line_breaks(piece.source, part_size, breaks_)) {
            index.read_piece(part);
            if (!going) {
                write_edits(piece.text, part, {}, breaks_, written_);
            } else {
                AppliedPlan applied = apply(index, plan_, names, std::move(storage.edits));
                write_edits(piece.text, part, applied.edits,
                    index.lone_breaks() ? breaks_ : LineBreaks::crlf_only, written_);
                storage.edits = std::move(applied.edits);
                going = add_part(piece.applied, std::move(applied), first);
            }
            if (first_time)
                note_variables(piece, index, first);
            first += index.line_count();
        }
        piece.line_count = first;
        storages_.take_back(std::move(lent));
        // A piece that declares a variable may be read again.
        if (first_time && piece.declared.empty())
            release(piece);
    }

    // The piece as it was, for a text that failed before it.
    void copy(Piece& piece) const
    {
        piece.text.clear();
        write_edits(piece.text, piece.source, {}, breaks_, written_);
    }

    void release(const Piece& piece) const
    {
        if (done_)
            done_(piece.source);
    }

private:
    static void note_variables(Piece& piece, const ScriptIndex& index, std::size_t first)
    {
        for (const VariableUse& use : index.variable_uses()) {
            piece.uses.push_back(use);
            piece.uses.back().line += first;
        }
        for (const VariableUse& use : index.uses_that_stay()) {
            piece.staying_uses.push_back(use);
            piece.staying_uses.back().line += first;
        }
        for (const std::size_t declaration : index.declarations())
            piece.declared.emplace_back(index.name_of(index.lines()[declaration]));
    }

    const ShiftPlan& plan_;
    LineKinds kinds_;
    LineBreaks breaks_;
    BreaksWritten written_;
    const PieceDone& done_;
    mutable StoragePool storages_;
};

// The uses of all the pieces (or those by lines that do not move), their
// lines counted over the whole text.
std::vector<VariableUse> all_uses(
    const std::vector<Piece>& pieces, std::vector<VariableUse> Piece::*which = &Piece::uses)
{
    std::vector<VariableUse> uses;
    std::size_t first = 0;
    for (const Piece& piece : pieces) {
        for (const VariableUse& use : piece.*which) {
            uses.push_back(use);
            uses.back().line += first;
        }
        first += piece.line_count;
    }
    return uses;
}

// The pieces in order, up to the first that failed.
EditedScript merge(std::vector<Piece>& pieces, const PieceEdit& edit, bool released)
{
    EditedScript merged;
    AppliedPlan whole;
    std::size_t first = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        merged.pieces.push_back(std::move(pieces[i].text));
        if (!add_part(whole, std::move(pieces[i].applied), first)) {
            if (released) {
                merged.pieces.clear();
            } else {
                for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                    edit.copy(pieces[j]);
                    merged.pieces.push_back(std::move(pieces[j].text));
                }
            }
            break;
        }
        first += pieces[i].line_count;
    }
    merged.counts = whole.counts;
    merged.left_positions = std::move(whole.left_positions);
    merged.failure = std::move(whole.failure);
    merged.echoes = whole.echoes;
    merged.working_text = std::move(whole.working_text);
    merged.lines = whole.lines;
    return merged;
}

// The variables that the pieces' lines use, resolved over all of them in one
// place; each piece that declares one of them edited again with them, and
// every piece given back. The uses of variables no piece declares.
std::vector<LeftPosition> resolve_variables(
    std::vector<Piece>& pieces, const std::vector<VariableUse>& uses, const PieceEdit& edit)
{
    PositionNames names(uses);
    names.note_uses_that_stay(all_uses(pieces, &Piece::staying_uses));
    std::vector<bool> declared(names.size());
    std::vector<std::size_t> again;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        bool declares = false;
        for (const std::string& name : pieces[i].declared) {
            if (const std::size_t found = names.find(name); found != PositionNames::none) {
                declared[found] = true;
                declares = true;
            }
        }
        if (declares)
            again.push_back(i);
        else if (!pieces[i].declared.empty())
            edit.release(pieces[i]);
    }
    run_shared_throwing(again.size(), [&](std::size_t i) {
        edit.edit(pieces[again[i]], names, false);
        edit.release(pieces[again[i]]);
    });
    return names.undeclared(uses, declared);
}

} // namespace

EditedScript edit_script(std::string_view text, const ShiftPlan& plan, LineBreaks breaks,
    std::size_t piece_size, const PieceDone& done, BreaksWritten written)
{
    if (text.empty())
        return {};
    // An object's heading turns by its position, which another piece may hold.
    if (plan.moves(LineKind::rotation))
        return edit_whole(text, plan, breaks, piece_size, done, written);
    const PieceEdit edit(plan, breaks, done, written);
    std::vector<Piece> pieces;
    for (const std::string_view source : cut_after_line_breaks(text, piece_size, breaks)) {
        pieces.push_back({source, {}, {}, {}, {}, {}, 0});
        // Given its room here, before the threads start: a thread that maps
        // memory while the others fault pages in slows them all (a large
        // script's edit took about 12% longer with each piece's room mapped
        // by the thread that writes it).
        pieces.back().text.reserve(source.size() + source.size() / 16 + 64);
    }
    // At first as if no line named a variable: most scripts name none.
    const PositionNames none;
    run_shared_throwing(pieces.size(), [&](std::size_t i) { edit.edit(pieces[i], none, true); });
    std::vector<VariableUse> uses = all_uses(pieces);
    std::vector<LeftPosition> undeclared;
    if (!uses.empty()) {
        undeclared = resolve_variables(pieces, uses, edit);
    } else {
        for (const Piece& piece : pieces) {
            if (!piece.declared.empty())
                edit.release(piece);
        }
    }
    EditedScript merged = merge(pieces, edit, static_cast<bool>(done));
    merged.variable_uses = std::move(uses);
    if (!merged.failure)
        add_left_positions(merged.left_positions, std::move(undeclared));
    return merged;
}

} // namespace kelvadrin
