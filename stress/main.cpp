// Stress program: every case runs the real pipeline on a large or hostile
// input in its own child process, which reports its outcome, time and peak
// memory; this process prints them as a table.
//   kelvadrin-stress [CASE...]     all cases, or the named ones
// Exits non-zero when a case crashes, hangs, goes wrong or uses memory out of
// proportion to its input.
#include "cases.h"
#include "pipeline.h"

#include "peak_memory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using namespace kelvadrin;
using namespace kelvadrin::stress;

namespace {

constexpr int timeout_seconds = 120;
constexpr std::size_t message_width = 80;
constexpr double megabyte = 1e6;
// Reading, normalising and shifting each hold a copy or two; far beyond that
// something grows out of proportion.
constexpr double memory_factor = 8;
constexpr double memory_slack = 64 * megabyte;

const char* const child_option = "--case";

QString input_path(const QString& dir, const char* name)
{
    return QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".con"));
}

QString output_path(const QString& dir, const char* name)
{
    return QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".shifted.con"));
}

// One line, at most 80 characters: the start and the end of a long message,
// which keeps the wording of "'…' is not a valid floating point value".
std::string shorten(std::string text)
{
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    if (text.size() <= message_width)
        return text;
    const std::size_t head = (message_width - 3) / 2;
    const std::size_t tail = message_width - 3 - head;
    return text.substr(0, head) + "..." + text.substr(text.size() - tail);
}

// The child: runs the pipeline and prints one line for the parent.
int run_child(const char* name, const QString& dir)
{
    const std::size_t start = bench::peak_memory_bytes();
    const Outcome outcome = run_pipeline(input_path(dir, name), output_path(dir, name));
    const std::size_t peak = bench::peak_memory_bytes();
    const char* const kinds[] = {"worked", "message", "wrong"};
    std::printf("%s\t%.3f\t%zu\t%zu\t%s\n", kinds[outcome.kind], outcome.seconds, start, peak,
        shorten(outcome.text).c_str());
    return 0;
}

struct Row {
    double input = 0;
    std::string outcome;
    double seconds = 0;
    double peak = 0;
    double added = 0; // peak memory above what the child had before reading
    bool bad = false;
};

bool write_input(const Case& c, const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && c.write_input(file) && file.flush();
}

// Reads the child's line: kind, seconds, memory at start, peak, message.
Row parse_report(const QByteArray& report)
{
    std::istringstream in(report.toStdString());
    std::string kind, message;
    Row row;
    double start = 0;
    if (!std::getline(in, kind, '\t') || !(in >> row.seconds >> start >> row.peak) || in.get() != '\t') {
        row.outcome = "no report: " + shorten(report.toStdString());
        row.bad = true;
        return row;
    }
    std::getline(in, message);
    row.added = row.peak - start;
    row.bad = kind == "wrong";
    row.outcome = kind == "worked" ? "worked" : kind == "wrong" ? "WRONG: " + message : message;
    return row;
}

Row run_child_process(const Case& c, const QString& dir)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
        {QString::fromLatin1(child_option), QString::fromLatin1(c.name), dir});
    Row row;
    if (!child.waitForFinished(timeout_seconds * 1000)) {
        const bool started = child.state() != QProcess::NotRunning;
        child.kill();
        child.waitForFinished();
        row.outcome = started ? "TIMED OUT after " + std::to_string(timeout_seconds) + " s"
                              : "could not start: " + child.errorString().toStdString();
        row.seconds = timeout_seconds;
        row.bad = true;
        return row;
    }
    if (child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0) {
        row.outcome = child.exitStatus() == QProcess::CrashExit
            ? "CRASHED"
            : "CRASHED (exit code " + std::to_string(child.exitCode()) + ")";
        row.bad = true;
        return row;
    }
    return parse_report(child.readAllStandardOutput());
}

Row run_case(const Case& c, const QString& dir)
{
    const QString input = input_path(dir, c.name);
    if (!write_input(c, input)) {
        Row row;
        row.outcome = "could not write the input";
        row.bad = true;
        return row;
    }
    const auto size = static_cast<double>(QFileInfo(input).size());
    Row row = run_child_process(c, dir);
    row.input = size;
    if (!row.bad && row.peak > 0 && row.added > memory_factor * size + memory_slack) {
        row.outcome += " (MEMORY out of proportion)";
        row.bad = true;
    }
    QFile::remove(input);
    QFile::remove(output_path(dir, c.name));
    return row;
}

// "100.8 MB", "5.0 kB", "12 B"
std::string size_text(double bytes)
{
    char text[32];
    if (bytes >= megabyte)
        std::snprintf(text, sizeof text, "%.1f MB", bytes / megabyte);
    else if (bytes >= 1e3)
        std::snprintf(text, sizeof text, "%.1f kB", bytes / 1e3);
    else
        std::snprintf(text, sizeof text, "%.0f B", bytes);
    return text;
}

void print_row(const char* name, const Row& row)
{
    std::printf("%-24s %9s %8.2f %9s %9s %6.2f  %s\n", name, size_text(row.input).c_str(), row.seconds,
        size_text(row.peak).c_str(), size_text(row.added).c_str(),
        row.input > 0 ? row.added / row.input : 0.0, row.outcome.c_str());
    std::fflush(stdout);
}

std::vector<const Case*> chosen_cases(const QStringList& names)
{
    std::vector<const Case*> chosen;
    for (const Case& c : cases()) {
        if (names.isEmpty() || names.contains(QString::fromLatin1(c.name)))
            chosen.push_back(&c);
    }
    return chosen;
}

int run_parent(const QStringList& names)
{
    const std::vector<const Case*> chosen = chosen_cases(names);
    if (chosen.empty() || static_cast<qsizetype>(chosen.size()) < names.size()) {
        std::fprintf(stderr, "kelvadrin-stress: unknown case; the cases are:\n");
        for (const Case& c : cases())
            std::fprintf(stderr, "  %-24s %s\n", c.name, c.description);
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "kelvadrin-stress: no temporary folder: %s\n", qPrintable(dir.errorString()));
        return 1;
    }
    std::printf("Offsets 10.5 / -0.25 / 1024, separator \".\"; each case in its own process, %d s at most.\n"
                "added: peak memory above the child's own before reading; ratio: added / input.\n\n",
        timeout_seconds);
    std::printf(
        "%-24s %9s %8s %9s %9s %6s  %s\n", "case", "input", "time s", "peak", "added", "ratio", "outcome");
    bool bad = false;
    for (const Case* c : chosen) {
        const Row row = run_case(*c, dir.path());
        print_row(c->name, row);
        bad = bad || row.bad;
    }
    std::printf("\n");
    for (const Case* c : chosen)
        std::printf("%-24s %s\n", c->name, c->description);
    return bad ? 1 : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() == 3 && arguments[0] == QLatin1String(child_option)) {
        const Case* c = find_case(arguments[1].toStdString());
        return c == nullptr ? 2 : run_child(c->name, arguments[2]);
    }
    return run_parent(arguments);
}
