#include "ShiftTool.h"

#include "Options.h"
#include "Platform.h"
#include "ScriptBatch.h"
#include "ToolTexts.h"

#include <algorithm>
#include <istream>
#include <new>
#include <optional>
#include <ostream>

namespace kelvadrin::cli {
namespace {

namespace fs = std::filesystem;

// Writes the text with the system's line ends.
void put_lines(std::ostream& out, std::string_view text)
{
    // Each LF is replaced by line_end, and what follows the last LF goes out as it is. The loop
    // steps text past each line, so an empty rest ends it.
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1))
        out << text.substr(0, end) << line_end;
    out << text;
}

// "kelvadrin-shift: NAME: MESSAGE", the message as the console shows it.
void report(std::ostream& err, const std::string& name, std::string_view message)
{
    err << program_name << ": " << console_text(name) << ": " << message << line_end;
}

// A file's failure: its message names the file, but for a bare "Stream
// write error", which the name goes before as for any other message.
void report_failure(std::ostream& err, const std::string& name, const std::string& message)
{
    if (names_no_file(message))
        report(err, name, console_text(message));
    else
        err << program_name << ": " << console_text(message) << line_end;
}

void report_file(std::ostream& err, const std::string& name, FileFailure failure, std::size_t line = 0)
{
    report_failure(err, name, file_failure_message(failure, name, line));
}

// Each position held in a variable, and each heading, left as it was, in line order.
void report_left(std::ostream& err, const std::string& name, const EditedScript& script)
{
    for_each_left(
        script.left_positions, script.left_headings,
        [&](const LeftPosition& left) {
            report(err, name + ':' + std::to_string(left.line + 1),
                left_message(left, console_text_of_script(left.name)));
        },
        [&](const LeftHeading& left) {
            report(err, name + ':' + std::to_string(left.line + 1),
                left_message(left, left.name.empty() ? "" : console_text_of_script(left.name)));
        });
}

// What was shifted, and with an area what was left outside it; then each
// position held in a variable that was left as it is.
void report_shifted(std::ostream& err, const BatchScript& shifted, const Options& options)
{
    const std::string& name = shifted.name;
    const EditedScript& script = shifted.edited;
    const RunKind run{options.turn.has_value(), options.offsets.has_value(), options.corners.has_value(),
        options.whole_map};
    report(err, name, shifted_summary(script.counts, run, !script.variable_uses.empty()));
    report_left(err, name, script);
}

std::optional<FileBytes> read_standard_input(std::istream& in)
{
    FileBytes bytes;
    constexpr std::size_t block = std::size_t{1} << 20;
    while (in) {
        const std::size_t done = bytes.size();
        // Every pass needs room for a full block after the bytes already held. From nothing, 1 MiB
        // is asked for, then 3, then 7 if each reserve gives just what it is asked for, so the
        // copying stays small against the input's size.
        if (bytes.capacity() - done < block)
            bytes.reserve(2 * bytes.capacity() + block);
        in.read(bytes.data() + done, static_cast<std::streamsize>(block));
        bytes.resize(done + static_cast<std::size_t>(in.gcount()));
    }
    // The end of the input sets only the eof and fail bits. The bad bit means that the system
    // failed a read, and the bytes so far must not pass for the whole script.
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
            report(err, name, unreadable_input_message);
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
    shifted.edited = edit_bytes(std::move(input->bytes), plan,
        options.keep_line_breaks ? BreaksWritten::kept : BreaksWritten::made_crlf);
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
        report_failure(err, targets[saved.failed].name, saved.message);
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
    targets.reserve(done.size());
    for (const BatchScript& shifted : done)
        targets.push_back({shifted.path, shifted.name});
    return write_files(targets, done, err, options);
}

// Every input is read and shifted in memory before anything is written.
int shift_scripts(const Options& options, std::istream& in, std::ostream& out, std::ostream& err)
{
    // Read once for the run; every piece of every input shares it.
    std::optional<TurnTexts> turn;
    if (options.turn)
        turn = TurnTexts{*options.turn, options.about};
    const ShiftPlan plan(options.offsets, options.corners, turn, options.whole_map, '.');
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
        err << program_name << ": " << out_of_memory_text << line_end;
        return exit_failed;
    }
}

} // namespace kelvadrin::cli
