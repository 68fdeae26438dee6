/*
 * Runs one script through reading, shifting and writing, and times the whole. Each step starts
 * only if the one before it succeeded, and the first failure becomes the outcome's text. A refusal
 * by a step counts as a message, while an output file of the wrong size counts as wrong.
 */
#include "pipeline.h"

#include "shift.h"

#include "ScriptReading.h"
#include "ScriptSaving.h"

#include <QFileInfo>

#include <chrono>

namespace kelvadrin::stress {
namespace {

Outcome failed(std::string text, Outcome::Kind kind = Outcome::message)
{
    Outcome outcome;
    outcome.kind = kind;
    outcome.text = std::move(text);
    return outcome;
}

Outcome shift_and_write(const QString& input, const QString& output)
{
    const ScriptText read = read_script_text(input.toStdString());
    if (read.failure != FileFailure::none)
        return failed(file_failure_message(read.failure, input.toStdString(), read.nul_line));
    const std::string& text = read.text;
    // The offsets are text, as a user would type them, and the separator passed along must match
    // their decimal point.
    const ShiftResult result = shift_positions(text, {"10.5", "-0.25", "1024"}, '.');
    if (result.failure)
        return failed(result.failure->message);
    const FileFailure failure = write_script_file(output.toStdString(), result.text);
    if (failure != FileFailure::none)
        return failed(file_failure_message(failure, output.toStdString()));
    // A quiet short write would pass everything above.
    if (QFileInfo(output).size() != static_cast<qint64>(result.text.size()))
        return failed("the written file's size differs from the text's", Outcome::wrong);
    // A default outcome means it worked.
    return {};
}

} // namespace

Outcome run_pipeline(const QString& input, const QString& output)
{
    const auto start = std::chrono::steady_clock::now();
    Outcome outcome = shift_and_write(input, output);
    // Set after the run, so failed runs carry their time too.
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return outcome;
}

} // namespace kelvadrin::stress
