#include "ScriptShift.h"

#include "Parallel.h"
#include "Platform.h"
#include "lines.h"

#include <algorithm>
#include <exception>
#include <functional>

namespace kelvadrin::cli {
namespace {

// Cuts `text` into pieces of about `size` bytes, each but the last ending
// after a line break: after an LF, or after a CR that no LF follows, so that
// each piece's line breaks are made CR LF as they would be in the whole text.
std::vector<std::string_view> cut_after_line_breaks(std::string_view text, std::size_t size)
{
    std::vector<std::string_view> pieces;
    while (text.size() > size) {
        std::size_t end = text.find('\n', size - 1);
        if (end == std::string_view::npos)
            end = text.find('\r', size - 1); // with no LF after it, a lone CR
        if (end == std::string_view::npos || end + 1 >= text.size())
            break;
        pieces.push_back(text.substr(0, end + 1));
        text.remove_prefix(end + 1);
    }
    pieces.push_back(text);
    return pieces;
}

ShiftResult shift_piece(std::string_view piece, const ShiftPlan& plan)
{
    const std::size_t size = normalized_size(piece);
    if (size == piece.size())
        return shift_position_lines(piece, plan);
    // Kept from piece to piece: fresh memory costs a page fault for every page.
    thread_local std::vector<char> normalized;
    normalized.resize(size + normalize_scratch);
    normalize_line_breaks(piece, normalized.data());
    return shift_position_lines(std::string_view(normalized.data(), size), plan);
}

// Runs work(i) for each piece on every processor; the first exception is
// thrown again here.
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

// Each piece's first line's number in the whole script, the pieces after a
// failure aside.
std::vector<std::size_t> first_lines(const std::vector<ShiftResult>& results)
{
    std::vector<std::size_t> first(results.size());
    for (std::size_t i = 1; i < results.size(); ++i)
        first[i] = first[i - 1] + results[i - 1].lines;
    return first;
}

// The declarations of the variables that the lines of any piece use as
// positions, rewritten in every piece; the script's bytes are given back by
// now, but the declarations' lines are in the pieces' text as they were.
std::vector<LeftPosition> shift_declarations(std::vector<ShiftResult>& results, const ShiftPlan& plan)
{
    const std::vector<std::size_t> first = first_lines(results);
    std::vector<VariableUse> uses;
    for (std::size_t i = 0; i < results.size(); ++i) {
        for (const VariableUse& use : results[i].variable_uses) {
            uses.push_back(use);
            uses.back().line += first[i];
        }
    }
    if (uses.empty())
        return {};
    const PositionNames names(uses);
    std::vector<std::vector<bool>> declared(results.size());
    run_pieces(
        results.size(), [&](std::size_t i) { declared[i] = shift_declarations(results[i], names, plan); });
    std::vector<bool> anywhere(names.size());
    for (const std::vector<bool>& piece : declared)
        std::transform(piece.begin(), piece.end(), anywhere.begin(), anywhere.begin(), std::logical_or<>());
    return names.undeclared(uses, anywhere);
}

// The pieces in order; the first failure in line order decides.
ShiftedScript merge(std::vector<ShiftResult>& results, std::vector<LeftPosition> undeclared)
{
    ShiftedScript merged;
    std::size_t lines_before = 0;
    for (ShiftResult& result : results) {
        if (result.failure) {
            merged.failure = std::move(result.failure);
            merged.failure->line += lines_before;
            merged.pieces.clear();
            return merged;
        }
        merged.counts += result.counts;
        merged.names_positions = merged.names_positions || !result.variable_uses.empty();
        for (LeftPosition& left : result.left_positions) {
            left.line += lines_before;
            merged.left_positions.push_back(std::move(left));
        }
        lines_before += result.lines;
        merged.pieces.push_back(std::move(result.text));
    }
    add_left_positions(merged.left_positions, std::move(undeclared));
    return merged;
}

} // namespace

ShiftedScript shift_script(FileBytes bytes, const ShiftPlan& plan, std::size_t piece_size)
{
    const std::vector<std::string_view> pieces
        = cut_after_line_breaks(bytes.view(), std::max<std::size_t>(piece_size, 1));
    std::vector<ShiftResult> results(pieces.size());
    run_pieces(pieces.size(), [&](std::size_t i) {
        results[i] = shift_piece(pieces[i], plan);
        // So that the script and its shifted text are not both whole in memory.
        release_memory(pieces[i].data(), pieces[i].data() + pieces[i].size());
    });
    std::vector<LeftPosition> undeclared = shift_declarations(results, plan);
    return merge(results, std::move(undeclared));
}

} // namespace kelvadrin::cli
