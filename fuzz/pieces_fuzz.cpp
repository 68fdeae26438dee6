// A batch's edit of a script's bytes in pieces, their line breaks made CR LF
// on the way, against the window's way: the bytes loaded whole, then shifted
// at once. Input: a byte whose low four bits give the piece size less one
// and whose fifth asks for a turn too, the three offsets each ended by LF,
// then the script's bytes.
#include "check.h"

#include "ScriptBatch.h"

#include "lines.h"
#include "shift.h"

#include <array>
#include <string>

using namespace kelvadrin;
using kelvadrin::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece_size = (data[0] & 15U) + 1U;
    std::string_view rest = fuzz::as_text(data + 1, size - 1);
    std::array<std::string_view, 3> offsets;
    for (std::string_view& offset : offsets) {
        const std::size_t end = rest.find('\n');
        offset = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    const OffsetTexts texts{std::string(offsets[0]), std::string(offsets[1]), std::string(offsets[2])};
    rest = rest.substr(0, rest.find('\0')); // the file library refuses scripts with a NUL
    std::optional<TurnTexts> turn;
    if ((data[0] & 16U) != 0)
        turn = TurnTexts{"30", PivotTexts{"0", "0"}};
    const ShiftPlan plan(texts, std::nullopt, turn, false, '.');
    const ShiftResult whole = shift_positions(normalize_line_breaks(rest), plan);
    const EditedScript cut = edit_bytes(FileBytes(rest), plan, piece_size);
    check(cut.failure.has_value() == whole.failure.has_value(), "the pieces fail when the whole fails", rest);
    if (whole.failure) {
        check(cut.failure->line == whole.failure->line, "the same failing line", rest);
        check(cut.failure->message == whole.failure->message, "the same message", cut.failure->message);
        check(cut.pieces.empty(), "no text after a failure", rest);
        return 0;
    }
    check(cut.counts.shifted_lines == whole.counts.shifted_lines, "as many lines shifted", rest);
    check(cut.counts.shifted_declarations == whole.counts.shifted_declarations,
        "as many declarations shifted", rest);
    check(cut.left_positions == whole.left_positions, "the same positions left", rest);
    check(cut.left_headings == whole.left_headings, "the same headings left", rest);
    std::string joined;
    for (const std::string& piece : cut.pieces)
        joined += piece;
    check(joined == whole.text, "the pieces join to the whole text", rest);
    return 0;
}
