#include "ScriptShift.h"

#include "Parallel.h"
#include "Platform.h"
#include "lines.h"

#include <algorithm>
#include <exception>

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
        return shift_positions(piece, plan);
    // Kept from piece to piece: fresh memory costs a page fault for every page.
    thread_local std::vector<char> normalized;
    normalized.resize(size + normalize_scratch);
    normalize_line_breaks(piece, normalized.data());
    return shift_positions(std::string_view(normalized.data(), size), plan);
}

// The pieces in order; the first failure in line order decides.
ShiftedScript merge(std::vector<ShiftResult>& results)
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
        lines_before += result.lines;
        merged.shifted_lines += result.shifted_lines;
        merged.shifted_area_points += result.shifted_area_points;
        merged.shifted_sound_positions += result.shifted_sound_positions;
        merged.position_lines_outside += result.position_lines_outside;
        merged.pieces.push_back(std::move(result.text));
    }
    return merged;
}

} // namespace

ShiftedScript shift_script(FileBytes bytes, const ShiftPlan& plan, std::size_t piece_size)
{
    const std::vector<std::string_view> pieces
        = cut_after_line_breaks(bytes.view(), std::max<std::size_t>(piece_size, 1));
    std::vector<ShiftResult> results(pieces.size());
    std::vector<std::exception_ptr> errors(pieces.size());
    run_shared(pieces.size(), [&](std::size_t i) {
        try {
            results[i] = shift_piece(pieces[i], plan);
            // So that the script and its shifted text are not both whole in memory.
            release_memory(pieces[i].data(), pieces[i].data() + pieces[i].size());
        } catch (...) {
            errors[i] = std::current_exception();
        }
    });
    for (const std::exception_ptr& error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
    return merge(results);
}

} // namespace kelvadrin::cli
