#include "ShiftTool.h"

#include "Options.h"
#include "Platform.h"
#include "ScriptFile.h"
#include "ScriptShift.h"
#include "messages.h"

#include <algorithm>
#include <istream>
#include <new>
#include <optional>
#include <ostream>

namespace kelvadrin::cli {
namespace {

constexpr std::string_view program_name = "kelvadrin-shift";
constexpr std::string_view usage_line = "usage: kelvadrin-shift --by DX/DY/DZ [--output FILE | --in-place] [FILE...]";
constexpr std::string_view help_text = R"(usage: kelvadrin-shift --by DX/DY/DZ [--output FILE | --in-place] [FILE...]

Moves every object an object script places: each "Object.absolutePosition X/Y/Z"
line gets DX, DY and DZ added, exactly as the Kelvadrin window does it. With no
FILE, or FILE "-", reads standard input. The result goes to standard output
unless --output or --in-place says otherwise. If any input fails, nothing is
written.

  --by DX/DY/DZ      the offsets, "." as the decimal point
  -o, --output FILE  write the result to FILE (one input only)
  -i, --in-place     replace each FILE by its result
  -v, --verbose      tell how many position lines of each input were shifted
  --help, --version  show this text, or the version

Example:
  kelvadrin-shift --by 10/0.5/-24.12 -o moved.con outpost.con

Exit status: 0 done, 1 a line or a file failed, 2 a usage error.
)";

// Writes the text with the system's line ends.
void put_lines(std::ostream& out, std::string_view text)
{
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1))
        out << text.substr(0, end) << line_end;
    out << text;
}

// "kelvadrin-shift: NAME: MESSAGE", the message as the console shows it.
void report(std::ostream& err, const std::string& name, std::string_view message)
{
    err << program_name << ": " << console_text(name) << ": " << message << line_end;
}

void report_file(std::ostream& err, const std::string& name, FileFailure failure)
{
    report(err, name, console_text(file_failure_message(failure, name)));
}

void report_shifted(std::ostream& err, const std::string& name, std::size_t lines)
{
    err << program_name << ": " << console_text(name) << ": " << lines
        << (lines == 1 ? " position line" : " position lines") << " shifted" << line_end;
}

std::optional<std::string> read_standard_input(std::istream& in)
{
    std::string bytes;
    constexpr std::size_t block = std::size_t{1} << 20;
    while (in) {
        const std::size_t done = bytes.size();
        bytes.resize(done + block);
        in.read(bytes.data() + done, static_cast<std::streamsize>(block));
        bytes.resize(done + static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad())
        return std::nullopt;
    return bytes;
}

struct Shifted {
    std::string name;
    ShiftedScript script;
};

// The input, read whole and shifted, or nothing once its failure is reported.
std::optional<ShiftedScript> shift_input(
    const std::string& name, const OffsetTexts& offsets, std::istream& in, std::ostream& err)
{
    std::optional<ShiftedScript> script;
    if (name == "-") {
        std::optional<std::string> read = read_standard_input(in);
        if (!read) {
            report(err, name, stream_read_message);
            return std::nullopt;
        }
        script = shift_script(*read, offsets);
    } else {
        ScriptRead read = read_script_file(path_of(name)); // its memory goes back as it is shifted
        if (read.failure != FileFailure::none) {
            report_file(err, name, read.failure);
            return std::nullopt;
        }
        script = shift_script(read.bytes, offsets);
    }
    if (script->failure) {
        report(err, name + ':' + std::to_string(script->failure->line + 1),
            console_text_of_script(script->failure->message));
        return std::nullopt;
    }
    return script;
}

std::vector<std::string_view> views_of(const std::vector<std::string>& pieces)
{
    return {pieces.begin(), pieces.end()};
}

int write_standard_output(const Shifted& shifted, std::ostream& out, std::ostream& err, bool verbose)
{
    for (const std::string& piece : shifted.script.pieces)
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    out.flush();
    if (!out) {
        report(err, "-", stream_write_message);
        return exit_failed;
    }
    if (verbose)
        report_shifted(err, shifted.name, shifted.script.shifted_lines);
    return exit_done;
}

int write_file(const std::string& target, const Shifted& shifted, std::ostream& err, bool verbose)
{
    const FileFailure failure = write_script_file(path_of(target), views_of(shifted.script.pieces));
    if (failure != FileFailure::none) {
        report_file(err, target, failure);
        return exit_failed;
    }
    if (verbose)
        report_shifted(err, shifted.name, shifted.script.shifted_lines);
    return exit_done;
}

int write_results(const Options& options, const std::vector<Shifted>& done, std::ostream& out, std::ostream& err)
{
    if (!options.in_place && options.output.empty())
        return write_standard_output(done.front(), out, err, options.verbose);
    if (!options.in_place)
        return write_file(options.output, done.front(), err, options.verbose);
    // Each file is replaced atomically, but not all of them at once: when one
    // fails, those before it stay replaced. The rest are still written, so
    // afterwards exactly the files reported are unshifted.
    int status = exit_done;
    for (const Shifted& shifted : done)
        status = std::max(status, write_file(shifted.name, shifted, err, options.verbose));
    return status;
}

// Every input is read and shifted in memory before anything is written.
int shift_scripts(const Options& options, std::istream& in, std::ostream& out, std::ostream& err)
{
    const OffsetTexts offsets{options.offsets[0], options.offsets[1], options.offsets[2]};
    std::vector<Shifted> done;
    bool failed = false;
    for (const std::string& name : options.inputs) {
        std::optional<ShiftedScript> script = shift_input(name, offsets, in, err);
        failed = failed || !script;
        if (failed)
            done.clear(); // nothing will be written; keep going only to report
        else
            done.push_back({name, std::move(*script)});
    }
    return failed ? exit_failed : write_results(options, done, out, err);
}

} // namespace

int run(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err)
{
    const ParsedOptions parsed = parse_options(arguments);
    if (!parsed.usage_error.empty()) {
        err << program_name << ": " << console_text(parsed.usage_error) << line_end << usage_line << line_end;
        return exit_usage;
    }
    switch (parsed.options.request) {
    case Request::help:
        put_lines(out, help_text);
        return exit_done;
    case Request::version:
        out << program_name << ' ' << KELVADRIN_VERSION << line_end;
        return exit_done;
    case Request::shift:
        break;
    }
    try {
        return shift_scripts(parsed.options, in, out, err);
    } catch (const std::bad_alloc&) {
        err << program_name << ": out of memory" << line_end;
        return exit_failed;
    }
}

} // namespace kelvadrin::cli
