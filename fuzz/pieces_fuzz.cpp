// A batch's edit of a script's bytes in pieces, their line breaks made CR LF
// on the way or kept, against the window's way: the bytes loaded whole, then
// shifted at once. Input: a byte whose low four bits give the piece size
// less one, whose fifth keeps the line breaks and whose sixth asks for a
// turn too, the three offsets each ended by LF, then the script's bytes.
#include "check.h"

#include "ScriptBatch.h"

#include "lines.h"
#include "script_writer.h"
#include "shift.h"

#include <array>
#include <string>

using namespace kelvadrin;
using kelvadrin::fuzz::check;

namespace {

// The text's line breaks in order: 'C' for CR LF, 'r' and 'n' for lone ones.
std::string breaks_of(std::string_view text)
{
    std::string breaks;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            breaks += 'C';
            ++i;
        } else if (text[i] == '\r' || text[i] == '\n') {
            breaks += text[i] == '\r' ? 'r' : 'n';
        }
    }
    return breaks;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece_size = (data[0] & 15U) + 1U;
    // Each line's own break kept: the same text once its breaks are made CR LF.
    const BreaksWritten written = (data[0] & 16U) != 0 ? BreaksWritten::kept : BreaksWritten::made_crlf;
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
    if ((data[0] & 32U) != 0)
        turn = TurnTexts{"30", PivotTexts{"0", "0"}};
    const ShiftPlan plan(texts, std::nullopt, turn, false, '.');
    const ShiftResult whole = shift_positions(normalize_line_breaks(rest), plan);
    const EditedScript cut = edit_bytes(FileBytes(rest), plan, written, piece_size);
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
    if (written == BreaksWritten::kept) {
        check(breaks_of(joined) == breaks_of(rest), "every line break kept", rest);
        std::string with_crlf;
        write_edits(with_crlf, joined, {}, LineBreaks::any);
        joined = std::move(with_crlf);
    }
    check(joined == whole.text, "the pieces join to the whole text", rest);
    return 0;
}
