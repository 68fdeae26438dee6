#include "ShiftTool.h"

#include "FileShift.h"
#include "Options.h"
#include "Parallel.h"
#include "ParallelShift.h"
#include "Platform.h"
#include "ScriptFile.h"
#include "ScriptInput.h"

#include <QFileInfo>

#include <algorithm>
#include <new>
#include <optional>
#include <ostream>
#include <vector>

namespace kelvadrin::cli {
namespace {

constexpr const char* programName = "kelvadrin-shift";
constexpr const char* usageLine
    = "usage: kelvadrin-shift --by DX/DY/DZ [--output FILE | --in-place] [FILE...]\n";
constexpr const char* helpText
    = R"(usage: kelvadrin-shift --by DX/DY/DZ [--output FILE | --in-place] [FILE...]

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

std::string local(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

void reportFile(std::ostream& err, const QString& name, const QString& message)
{
    err << programName << ": " << local(name) << ": " << local(message) << '\n';
}

void reportLine(std::ostream& err, const QString& name, const ShiftFailure& failure)
{
    err << programName << ": " << local(name) << ':' << failure.line + 1 << ": " << failure.message << '\n';
}

void reportShifted(std::ostream& err, const QString& name, std::size_t lines)
{
    err << programName << ": " << local(name) << ": " << lines
        << (lines == 1 ? " position line" : " position lines") << " shifted\n";
}

struct Shifted {
    QString name;
    ShiftedScript script;
};

// Below this a file is read and shifted by one thread; larger files are cut
// in parts of at least this size.
constexpr std::size_t minPartSize = std::size_t{1} << 20;

// A plain file with the window's line breaks is shifted as it is read; any
// other input is read whole, given the window's line breaks and shifted.
std::optional<ShiftedScript> shiftInput(
    const QString& name, const OffsetTexts& offsets, std::istream& in, std::ostream& err)
{
    std::optional<ShiftedScript> script;
    if (name != QLatin1String("-")) {
        const auto size = static_cast<std::size_t>(std::max<qint64>(QFileInfo(name).size(), 0));
        script = shiftFileInParts(name, offsets, partCountFor(size, minPartSize));
    }
    if (!script) {
        ScriptInput input = readScriptInput(name, in);
        if (!input.error.isEmpty()) {
            reportFile(err, name, input.error);
            return std::nullopt;
        }
        const ScriptBytes text = windowText(std::move(input.bytes));
        script = shiftInPieces(text.view(), offsets, pieceCountFor(text.view().size()));
    }
    if (script->failure) {
        reportLine(err, name, *script->failure);
        return std::nullopt;
    }
    return script;
}

int writeStandardOutput(const Shifted& shifted, std::ostream& out, std::ostream& err, bool verbose)
{
    for (const std::string& piece : shifted.script.pieces)
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    out.flush();
    if (!out) {
        reportFile(err, QStringLiteral("-"), QStringLiteral("Stream write error"));
        return exitFailed;
    }
    if (verbose)
        reportShifted(err, shifted.name, shifted.script.shiftedLines);
    return exitDone;
}

int writeFile(const QString& target, Shifted& shifted, std::ostream& err, bool verbose)
{
    const QString error = writeScriptFile(target, joinPieces(std::move(shifted.script.pieces)));
    if (!error.isEmpty()) {
        reportFile(err, target, error);
        return exitFailed;
    }
    if (verbose)
        reportShifted(err, shifted.name, shifted.script.shiftedLines);
    return exitDone;
}

int writeResults(const Options& options, std::vector<Shifted>& done, std::ostream& out, std::ostream& err)
{
    if (!options.inPlace && options.output.isEmpty())
        return writeStandardOutput(done.front(), out, err, options.verbose);
    if (!options.inPlace)
        return writeFile(options.output, done.front(), err, options.verbose);
    // Each file is replaced atomically, but not all of them at once: when one
    // fails, those before it stay replaced. The rest are still written, so
    // afterwards exactly the files reported are unshifted.
    int status = exitDone;
    for (Shifted& shifted : done)
        status = std::max(status, writeFile(shifted.name, shifted, err, options.verbose));
    return status;
}

// Every input is read and shifted in memory before anything is written.
int shiftScripts(const Options& options, std::istream& in, std::ostream& out, std::ostream& err)
{
    const OffsetTexts offsets{options.offsets[0], options.offsets[1], options.offsets[2]};
    std::vector<Shifted> done;
    bool failed = false;
    for (const QString& name : options.inputs) {
        std::optional<ShiftedScript> script = shiftInput(name, offsets, in, err);
        failed = failed || !script;
        if (failed)
            done.clear(); // nothing will be written; keep going only to report
        else
            done.push_back({name, std::move(*script)});
    }
    return failed ? exitFailed : writeResults(options, done, out, err);
}

} // namespace

int run(const QStringList& arguments, std::istream& in, std::ostream& out, std::ostream& err)
{
    const ParsedOptions parsed = parseOptions(arguments);
    if (!parsed.usageError.isEmpty()) {
        err << programName << ": " << local(parsed.usageError) << '\n' << usageLine;
        return exitUsage;
    }
    switch (parsed.options.request) {
    case Request::Help:
        out << helpText;
        return exitDone;
    case Request::Version:
        out << programName << ' ' << KELVADRIN_VERSION << '\n';
        return exitDone;
    case Request::Shift:
        break;
    }
    try {
        return shiftScripts(parsed.options, in, out, err);
    } catch (const std::bad_alloc&) {
        err << programName << ": out of memory\n";
        return exitFailed;
    }
}

QStringList prepareCommandLine(int argc, char* argv[])
{
    useBinaryStandardStreams();
    return commandLineArguments(argc, argv);
}

} // namespace kelvadrin::cli
