#include "ShiftTool.h"

#include "Options.h"
#include "Platform.h"
#include "ScriptBatch.h"
#include "messages.h"

#include <algorithm>
#include <istream>
#include <new>
#include <optional>
#include <ostream>

namespace kelvadrin::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view program_name = "kelvadrin-shift";
constexpr std::string_view usage_line
    = "usage: kelvadrin-shift --by DX/DY/DZ [--within X1/Z1/X2/Z2] [--whole-map] "
      "[--output FILE | --in-place] [FILE...]";
// Follows the usage line.
constexpr std::string_view help_text = R"(
Moves every object an object script places: each "Object.absolutePosition X/Y/Z"
line gets DX, DY and DZ added, exactly as the Kelvadrin window does it, and so
does the declaration "var NAME = X/Y/Z" of a position named by a variable
("Object.absolutePosition NAME"). With no
FILE, or FILE "-", reads standard input. The result goes to standard output
unless --output or --in-place says otherwise. If any input fails, nothing is
written. A file is replaced by a new one written whole beside it, never
rewritten in place: where its folder takes no new file, or another program
changed it since it was read, nothing is written.

  --by DX/DY/DZ      the offsets, "." as the decimal point
  --within X1/Z1/X2/Z2
                     move only what stands within this area of the ground
                     plane: x from X1 to X2 and z from Z1 to Z2, bounds
                     included, the corners in either order ("." as above)
  --whole-map        move the combat area's points ("CombatArea.addAreaPoint
                     X/Z") and the ambient sounds ("ObjectTemplate.position
                     X/Y/Z") with the objects
  -o, --output FILE  write the result to FILE (one input only)
  -i, --in-place     replace each FILE by its result
  -v, --verbose      tell how many lines of each input were shifted, and
                     which positions held in variables were left as they are
  --help, --version  show this text, or the version

Examples:
  kelvadrin-shift --by 10/0.5/-24.12 -o moved.con outpost.con
  kelvadrin-shift --by 0/0/250 --within 400/-300/700/-100 -i north.con
  kelvadrin-shift --by 512/0/512 --whole-map -i maps/north.con maps/south.con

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

void report_file(std::ostream& err, const std::string& name, FileFailure failure, std::size_t line = 0)
{
    report(err, name, console_text(file_failure_message(failure, name, line)));
}

// "2 position lines", "1 area point".
std::string counted(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

// Why a position held in a variable was left as it is.
std::string left_message(const LeftPosition& left)
{
    const std::string name = console_text_of_script(left.name);
    switch (left.reason) {
    case LeftPosition::Reason::undeclared:
        return name + " is not declared in this script; the position is left as it is";
    case LeftPosition::Reason::not_numbers:
        return name + " is not declared with numbers; left as it is";
    case LeftPosition::Reason::mixed_kinds:
        return name + " is used both as a position and as an area point; left as it is";
    case LeftPosition::Reason::used_otherwise:
        return name + " is used both as a position and by line " + std::to_string(left.other_line + 1)
            + ", which does not move; left as it is";
    }
    return {};
}

// What was shifted, and with an area what was left outside it; then each
// position held in a variable that was left as it is.
void report_shifted(std::ostream& err, const BatchScript& shifted, const Options& options)
{
    const std::string& name = shifted.name;
    const EditedScript& script = shifted.edited;
    err << program_name << ": " << console_text(name) << ": "
        << counted(script.counts.shifted_lines, "position line", "position lines") << " shifted";
    if (options.corners)
        err << ", " << script.counts.position_lines_outside << " left outside the area";
    if (options.whole_map) {
        err << "; " << counted(script.counts.shifted_area_points, "area point", "area points") << " and "
            << counted(script.counts.shifted_sound_positions, "sound position", "sound positions")
            << " shifted";
    }
    if (!script.variable_uses.empty()) {
        err << "; "
            << counted(script.counts.shifted_declarations, "variable declaration", "variable declarations")
            << " shifted";
        if (options.corners)
            err << ", " << script.counts.declarations_outside << " left outside the area";
    }
    err << line_end;
    for (const LeftPosition& left : script.left_positions)
        report(err, name + ':' + std::to_string(left.line + 1), left_message(left));
}

std::optional<FileBytes> read_standard_input(std::istream& in)
{
    FileBytes bytes;
    constexpr std::size_t block = std::size_t{1} << 20;
    while (in) {
        const std::size_t done = bytes.size();
        if (bytes.capacity() - done < block)
            bytes.reserve(2 * bytes.capacity() + block);
        in.read(bytes.data() + done, static_cast<std::streamsize>(block));
        bytes.resize(done + static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// The input's bytes, or nothing once its failure is reported; for a file,
// where it was read.
std::optional<BatchInput> read_input(
    const std::string& name, const Options& options, std::istream& in, std::ostream& err)
{
    BatchInput input;
    if (name != "-") {
        std::optional<std::filesystem::path> target;
        if (options.in_place)
            target = path_of(name);
        else if (!options.output.empty())
            target = path_of(options.output);
        input = read_batch_input(path_of(name), target);
    } else {
        std::optional<FileBytes> bytes = read_standard_input(in);
        if (!bytes) {
            report(err, name, "Cannot read standard input");
            return std::nullopt;
        }
        input = batch_input(std::move(*bytes));
    }
    if (input.failure != FileFailure::none) {
        report_file(err, name, input.failure, input.nul_line);
        return std::nullopt;
    }
    return input;
}

// The input, read whole and shifted, or nothing once its failure is reported.
std::optional<BatchScript> shift_input(const std::string& name, const ShiftPlan& plan, const Options& options,
    std::istream& in, std::ostream& err)
{
    std::optional<BatchInput> input = read_input(name, options, in, err);
    if (!input)
        return std::nullopt;
    BatchScript shifted{name, name == "-" ? fs::path() : path_of(name), input->read_as, {}};
    shifted.edited = edit_bytes(std::move(input->bytes), plan);
    if (shifted.edited.failure) {
        report(err, name + ':' + std::to_string(shifted.edited.failure->line + 1),
            console_text_of_script(shifted.edited.failure->message));
        return std::nullopt;
    }
    return shifted;
}

int write_standard_output(
    const BatchScript& shifted, std::ostream& out, std::ostream& err, const Options& options)
{
    for (const std::string& piece : shifted.edited.pieces)
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    out.flush();
    if (!out) {
        report(err, "-", stream_write_message);
        return exit_failed;
    }
    if (options.verbose)
        report_shifted(err, shifted, options);
    return exit_done;
}

// Every file written beside its target first, and all replaced only then.
int write_files(const std::vector<BatchTarget>& targets, const std::vector<BatchScript>& done,
    std::ostream& err, const Options& options)
{
    const BatchSaved saved = save_batch(done, targets);
    if (saved.failure != FileFailure::none) {
        report(err, targets[saved.failed].name, console_text(saved.message));
        if (!saved.half_done.empty())
            err << program_name << ": " << console_text(saved.half_done) << line_end;
        return exit_failed;
    }
    for (std::size_t i = 0; options.verbose && i < done.size(); ++i)
        report_shifted(err, done[i], options);
    return exit_done;
}

int write_results(
    const Options& options, const std::vector<BatchScript>& done, std::ostream& out, std::ostream& err)
{
    if (!options.in_place && options.output.empty())
        return write_standard_output(done.front(), out, err, options);
    if (!options.in_place)
        return write_files({{path_of(options.output), options.output}}, done, err, options);
    // Two names of one file would replace it twice, each time from the old text.
    if (const std::optional<SameFile> same = same_file_twice(done)) {
        report(err, done[same->script].name, console_text(same_file_message(done[same->earlier].name)));
        return exit_failed;
    }
    std::vector<BatchTarget> targets;
    for (const BatchScript& shifted : done)
        targets.push_back({shifted.path, shifted.name});
    return write_files(targets, done, err, options);
}

// Every input is read and shifted in memory before anything is written.
int shift_scripts(const Options& options, std::istream& in, std::ostream& out, std::ostream& err)
{
    // Read once for the run; every piece of every input shares it.
    const ShiftPlan plan(options.offsets, options.corners, options.whole_map, '.');
    std::vector<BatchScript> done;
    bool failed = false;
    for (const std::string& name : options.inputs) {
        std::optional<BatchScript> shifted = shift_input(name, plan, options, in, err);
        failed = failed || !shifted;
        if (failed)
            done.clear(); // nothing will be written; keep going only to report
        else
            done.push_back(std::move(*shifted));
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
        out << usage_line << line_end;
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
