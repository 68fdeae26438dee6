#include "ParallelShift.h"

#include "Buffers.h"
#include "Parallel.h"
#include "lines.h"

#include <algorithm>
#include <exception>

namespace kelvadrin::cli {
namespace {

// Below this a thread costs more than it saves.
constexpr std::size_t minPieceSize = std::size_t{256} << 10;

// Room for a shifted text: the core's own estimate.
std::size_t shiftedSize(std::size_t sourceSize)
{
    return sourceSize + sourceSize / 8 + crlf.size();
}

// Cuts `text` into up to `count` pieces of about equal size, each but the last
// ending with CR LF.
std::vector<std::string_view> cutAtLineBreaks(std::string_view text, std::size_t count)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t k = 1; k < count; ++k) {
        const std::size_t target = std::max(start, text.size() / count * k);
        // From one byte back, so a CR LF across the target counts.
        const std::size_t lineBreak = text.find(crlf, target > start ? target - 1 : start);
        if (lineBreak == std::string_view::npos || lineBreak + crlf.size() >= text.size())
            break;
        const std::size_t end = lineBreak + crlf.size();
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

ShiftedScript merge(std::vector<ShiftResult> results, const std::vector<std::string_view>& pieces)
{
    ShiftedScript merged;
    for (std::size_t i = 0; i < results.size(); ++i) {
        ShiftResult& result = results[i];
        if (result.failure) {
            merged.failure = std::move(result.failure);
            for (std::size_t before = 0; before < i; ++before)
                merged.failure->line += count_lines(pieces[before]);
            merged.pieces.clear();
            return merged;
        }
        merged.shiftedLines += result.shifted_lines;
        merged.pieces.push_back(std::move(result.text));
    }
    return merged;
}

} // namespace

std::size_t pieceCountFor(std::size_t textSize) noexcept
{
    return partCountFor(textSize, minPieceSize);
}

ShiftedScript shiftInPieces(std::string_view text, const OffsetTexts& offsets, std::size_t pieceCount)
{
    const std::vector<std::string_view> pieces = cutAtLineBreaks(text, std::max<std::size_t>(pieceCount, 1));
    std::vector<ShiftResult> results(pieces.size());
    std::vector<std::exception_ptr> errors(pieces.size());
    runShared(pieces.size(), [&](std::size_t i) {
        try {
            // The first piece gets room for all, so the pieces can be joined in place.
            std::string buffer = largeString(shiftedSize(i == 0 ? text.size() : pieces[i].size()));
            results[i] = shift_positions(pieces[i], offsets, '.', std::move(buffer));
        } catch (...) {
            errors[i] = std::current_exception();
        }
    });
    for (const std::exception_ptr& error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
    return merge(std::move(results), pieces);
}

std::string joinPieces(std::vector<std::string> pieces)
{
    if (pieces.empty())
        return {};
    std::size_t total = 0;
    for (const std::string& piece : pieces)
        total += piece.size();
    std::string text = std::move(pieces.front());
    if (text.capacity() < total) {
        std::string room = largeString(total);
        room += text;
        text = std::move(room);
    }
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        text += pieces[i];
        std::string().swap(pieces[i]);
    }
    return text;
}

} // namespace kelvadrin::cli
