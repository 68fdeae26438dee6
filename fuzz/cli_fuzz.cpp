// The command-line tool, run in-process. Input: arguments separated by NUL;
// after an empty argument (two NULs in a row) comes standard input, otherwise
// a small script stands there. Argument lists that would read or write a file
// are skipped, so the tool only ever sees standard input and output.
#include "check.h"

#include "Options.h"
#include "ShiftTool.h"

#include "lines.h"
#include "shift.h"

#include <sstream>
#include <string>
#include <vector>

using namespace kelvadrin;
using kelvadrin::fuzz::check;

namespace {

constexpr std::string_view default_input = "Object.create Vehicles/Jeep\r\n"
                                           "Object.absolutePosition 1083.89/23.45/1524.12\n"
                                           "Object.rotation 0/90/0\r";

struct Call {
    std::vector<std::string> arguments;
    std::string in;
};

Call split_call(std::string_view data)
{
    Call call;
    const std::size_t end = data.find(std::string_view("\0\0", 2));
    call.in = end == std::string_view::npos ? default_input : data.substr(end + 2);
    if (end != std::string_view::npos)
        data = data.substr(0, end);
    for (std::size_t start = 0; !data.empty() && start <= data.size();) {
        const std::size_t nul = std::min(data.find('\0', start), data.size());
        const std::string_view argument = data.substr(start, nul - start);
        call.arguments.emplace_back(argument);
        start = nul + 1;
    }
    return call;
}

bool names_a_file(const cli::ParsedOptions& parsed)
{
    const cli::Options& options = parsed.options;
    if (!parsed.usage_error.empty() || options.request != cli::Request::shift)
        return false;
    return options.in_place || !options.output.empty() || options.inputs != std::vector<std::string>{"-"};
}

// A shift to standard output must give the window's text for the same bytes;
// bytes with a NUL are no script and fail.
void check_shift(const cli::Options& options, const Call& call, int status, const std::string& out)
{
    const bool not_text = call.in.find('\0') != std::string::npos;
    const std::string text = normalize_line_breaks(not_text ? std::string_view() : std::string_view(call.in));
    std::optional<TurnTexts> turn;
    if (options.turn)
        turn = TurnTexts{*options.turn, options.about};
    const ShiftResult expected
        = shift_positions(text, ShiftPlan(options.offsets, options.corners, turn, options.whole_map, '.'));
    check((status == cli::exit_failed) == (not_text || expected.failure.has_value()),
        "fails exactly when the core fails or the input is no text", out);
    if (status == cli::exit_done)
        check(out == expected.text, "standard output is the core's text", out);
    else
        check(out.empty(), "nothing written when a line fails", out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Call call = split_call(fuzz::as_text(data, size));
    const cli::ParsedOptions parsed = cli::parse_options(call.arguments);
    if (names_a_file(parsed))
        return 0;
    std::istringstream in(call.in);
    std::ostringstream out, err;
    const int status = cli::run(call.arguments, in, out, err);
    check(status == cli::exit_done || status == cli::exit_failed || status == cli::exit_usage,
        "the exit status is 0, 1 or 2", err.str());
    check(status != cli::exit_usage || out.str().empty(), "nothing on standard output after a usage error",
        out.str());
    check(status == cli::exit_done || !err.str().empty(), "a failure says why", out.str());
    if (parsed.usage_error.empty() && parsed.options.request == cli::Request::shift)
        check_shift(parsed.options, call, status, out.str());
    return 0;
}
