#include "script_edit.h"

#include "Parallel.h"
#include "apply.h"
#include "script_index.h"
#include "script_writer.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace kelvadrin {
namespace {

// Runs work(i) for each i on every processor; the first exception is thrown
// again here.
template <typename Work> void run_pieces(std::size_t count, const Work& work)
{
    std::vector<std::exception_ptr> errors(count);
    run_shared(count, [&](std::size_t i) {
        try {
            work(i);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    });
    for (const std::exception_ptr& error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
}

// What is kept of a piece once it is written.
struct Piece {
    std::string_view source;
    std::string text;
    AppliedPlan applied; // its edits dropped
    std::vector<VariableUse> uses; // its lines counted from its first
    std::vector<std::string> declared; // the names its declarations give
    std::size_t line_count = 0;
};

class PieceEdit {
public:
    PieceEdit(const ShiftPlan& plan, LineBreaks breaks, const PieceDone& done)
        : plan_(plan)
        , kinds_(plan.kinds())
        , breaks_(breaks)
        , done_(done)
    {
    }

    // The piece indexed, applied with the variables `names` and written.
    void edit(Piece& piece, const PositionNames& names, bool first_time) const
    {
        const ScriptIndex index = ScriptIndex::piece(piece.source, kinds_, breaks_);
        piece.applied = apply(index, plan_, names);
        piece.text.clear();
        piece.text.reserve(piece.source.size() + piece.source.size() / 8 + crlf.size());
        write_edits(piece.text, piece.source, piece.applied.edits, breaks_);
        piece.applied.edits = {};
        if (!first_time)
            return;
        piece.uses = index.variable_uses();
        piece.line_count = index.line_count();
        for (const IndexedLine& line : index.lines()) {
            if (line.kind == LineKind::declaration)
                piece.declared.emplace_back(index.name_of(line));
        }
        // A piece that declares a variable may be read again.
        if (piece.declared.empty())
            release(piece);
    }

    // The piece as it was, for a text that failed before it.
    void copy(Piece& piece) const
    {
        piece.text.clear();
        write_edits(piece.text, piece.source, {}, breaks_);
    }

    void release(const Piece& piece) const
    {
        if (done_)
            done_(piece.source);
    }

private:
    const ShiftPlan& plan_;
    LineKinds kinds_;
    LineBreaks breaks_;
    const PieceDone& done_;
};

// The uses of all the pieces, their lines counted over the whole text.
std::vector<VariableUse> all_uses(const std::vector<Piece>& pieces)
{
    std::vector<VariableUse> uses;
    std::size_t first = 0;
    for (const Piece& piece : pieces) {
        for (const VariableUse& use : piece.uses) {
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
    std::size_t first = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        AppliedPlan& applied = pieces[i].applied;
        merged.counts += applied.counts;
        for (LeftPosition& left : applied.left_positions) {
            left.line += first;
            merged.left_positions.push_back(std::move(left));
        }
        for (std::size_t axis = 0; axis < 3; ++axis) {
            if (applied.echoes[axis])
                merged.echoes[axis] = applied.echoes[axis];
        }
        merged.working_text = std::move(applied.working_text);
        merged.lines = first + applied.lines;
        merged.pieces.push_back(std::move(pieces[i].text));
        if (applied.failure) {
            merged.failure = std::move(applied.failure);
            merged.failure->line += first;
            if (released) {
                merged.pieces.clear();
                return merged;
            }
            for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                edit.copy(pieces[j]);
                merged.pieces.push_back(std::move(pieces[j].text));
            }
            return merged;
        }
        first += pieces[i].line_count;
    }
    return merged;
}

} // namespace

EditedScript edit_script(std::string_view text, const ShiftPlan& plan, LineBreaks breaks,
    std::size_t piece_size, const PieceDone& done)
{
    if (text.empty())
        return {};
    const PieceEdit edit(plan, breaks, done);
    std::vector<Piece> pieces;
    for (const std::string_view source : cut_after_line_breaks(text, piece_size, breaks))
        pieces.push_back({source, {}, {}, {}, {}, 0});
    // At first as if no line named a variable: most scripts name none.
    const PositionNames none;
    run_pieces(pieces.size(), [&](std::size_t i) { edit.edit(pieces[i], none, true); });
    std::vector<VariableUse> uses = all_uses(pieces);
    std::vector<LeftPosition> undeclared;
    if (!uses.empty()) {
        const PositionNames names(uses);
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
        run_pieces(again.size(), [&](std::size_t i) {
            edit.edit(pieces[again[i]], names, false);
            edit.release(pieces[again[i]]);
        });
        undeclared = names.undeclared(uses, declared);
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
