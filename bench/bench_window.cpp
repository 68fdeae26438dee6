// The whole Qt window against bare QPlainTextEdits and the tool, offscreen,
// in one run, on generated scripts (CR LF and LF): opening a script into the
// upper box ("Öffnen" with its dialog answered, painted), "Start" into the
// lower box (painted), the memory the window holds then and at most, and a
// key typed into the lower box of a 2 MB script, painted. The bare boxes
// take the texts as the window's boxes used to (each byte a Windows-1252
// character); the tool is kelvadrin-shift on the same file. Each measurement
// runs in a process of its own, so one's memory does not hide another's.
#include "ScriptDialog.h"
#include "ShiftTool.h"
#include "Unit1.h"
#include "lines.h"
#include "peak_memory.h"
#include "script_generator.h"
#include "shift.h"
#include "timing.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>

using namespace kelvadrin;

namespace {

// A script in a file, written before the measuring process starts.
struct Script {
    std::filesystem::path file;
    std::size_t lines = 0;
    std::string_view line_break;
    std::size_t size = 0;

    [[nodiscard]] std::string bytes() const
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

Script write_script(const std::filesystem::path& folder, std::size_t lines, std::string_view line_break)
{
    const std::string bytes = bench::make_script(lines, 1, line_break);
    const std::filesystem::path file
        = folder / (std::to_string(lines) + (line_break == "\n" ? "-lf" : "-crlf") + ".con");
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return {file, lines, line_break, bytes.size()};
}

// The memory from here on, against the script's size.
class Memory {
public:
    explicit Memory(std::size_t script_size)
        : size_(static_cast<double>(script_size))
    {
        malloc_trim(0);
        before_ = bench::current_memory_bytes();
        bench::reset_peak_memory();
    }
    // What is held now, freed memory given back first.
    [[nodiscard]] double held() const
    {
        malloc_trim(0);
        return static_cast<double>(bench::current_memory_bytes() - before_) / size_;
    }
    [[nodiscard]] double peak() const
    {
        return static_cast<double>(bench::peak_memory_bytes() - before_) / size_;
    }

private:
    double size_;
    std::size_t before_ = 0;
};

// The first thousand lines of the script, with CR LF, for warming a window
// up: it has shown and shifted a script before it is measured, so that what
// any script costs it once (fonts, glyphs, the heap's first growth) is not
// counted against this one.
std::string opening_lines(const Script& script)
{
    std::string text = normalize_line_breaks(script.bytes());
    std::size_t end = 0;
    for (int line = 0; line < 1000; ++line) {
        const std::size_t next = text.find("\r\n", end);
        if (next == std::string::npos)
            return text;
        end = next + 2;
    }
    text.resize(end);
    return text;
}

// The open and "Start" of a window, timed and measured: the memory after the
// first of each, as a user has it, then the median of `runs` (which opens
// and shifts again over full boxes).
void measure(const char* who, const Script& script, int runs, const std::function<void()>& open,
    const std::function<void()>& start)
{
    const Memory memory(script.size);
    double open_time = bench::median_seconds(1, open);
    double start_time = bench::median_seconds(1, start);
    const double held = memory.held();
    const double peak = memory.peak();
    if (runs > 1) {
        open_time = bench::median_seconds(runs, open);
        start_time = bench::median_seconds(runs, start);
    }
    std::printf(
        "%-14s %7zu lines %s (%4.1f MB): open %.3f s, \"Start\" %.3f s (median of %d); holds %.2fx the "
        "script, at most %.2fx, %.2fx with both run again\n",
        who, script.lines, script.line_break == "\r\n" ? "CR LF" : "LF   ",
        static_cast<double>(script.size) / 1e6, open_time, start_time, runs, held, peak, memory.peak());
}

void window(const Script& script, int runs)
{
    TForm1 form;
    form.show();
    form.Edit1->setText("10.5");
    form.Edit2->setText("-0.25");
    form.Edit3->setText("1024");
    const QString file = QString::fromStdString(script.file.string());
    ScriptDialog::set_answer([&](const ScriptDialog&) { return std::optional<QString>(file); });
    form.Memo1->set_bytes(opening_lines(script));
    form.Button2Click();
    form.repaint();
    measure(
        "window", script, runs,
        [&] {
            form.Memo1->set_bytes("x"); // opening the text the box holds does nothing
            form.Button1Click();
            form.Memo1->viewport()->repaint();
        },
        [&] {
            form.Button2Click();
            form.Memo1->viewport()->repaint();
            form.Memo2->viewport()->repaint();
        });
}

// As the window's boxes took a text: each byte its Windows-1252 character.
QString characters(std::string_view bytes)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(text::windows_1252()[static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)])]);
    return text;
}

// And gave it back: each character its byte, each break CR LF.
std::string bytes_of(const QPlainTextEdit& box)
{
    const QString text = box.toPlainText();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            bytes += '\r';
        bytes += static_cast<char>(c.unicode()); // the benchmark's scripts are ASCII
    }
    return bytes;
}

QPlainTextEdit* make_bare_box(QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->resize(553, 177);
    return box;
}

// What a window of two bare boxes does: the file read and made CR LF into
// the upper one; the shift of its text into the lower one.
void bare_boxes(const Script& script, int runs)
{
    QWidget form;
    form.resize(576, 598);
    QPlainTextEdit* upper = make_bare_box(&form);
    QPlainTextEdit* lower = make_bare_box(&form);
    lower->move(0, 184);
    form.show();
    const ShiftPlan plan({"10.5", "-0.25", "1024"}, std::nullopt, false, '.');
    upper->setPlainText(characters(opening_lines(script)));
    lower->setPlainText(characters(shift_positions(bytes_of(*upper), plan).text));
    form.repaint();
    measure(
        "QPlainTextEdit", script, runs,
        [&] {
            upper->setPlainText("x");
            upper->setPlainText(characters(normalize_line_breaks(script.bytes())));
            upper->viewport()->repaint();
        },
        [&] {
            lower->setPlainText(characters(shift_positions(bytes_of(*upper), plan).text));
            lower->viewport()->repaint();
        });
}

// Output thrown away, as into /dev/null.
class Discard : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// kelvadrin-shift reads the file, shifts it and writes the result: the
// window's open and "Start" in one.
void tool(const Script& script, int runs)
{
    const auto shift = [&] {
        std::istringstream in;
        Discard discarded;
        std::ostream out(&discarded);
        std::ostringstream err;
        if (cli::run({"--by", "10.5/-0.25/1024", script.file.string()}, in, out, err) != cli::exit_done)
            std::fprintf(stderr, "the tool failed: %s", err.str().c_str());
    };
    const Memory memory(script.size);
    double seconds = bench::median_seconds(1, shift);
    const double peak = memory.peak();
    seconds = bench::median_seconds(runs, shift);
    std::printf("%-14s %7zu lines %s (%4.1f MB): open and \"Start\" %.3f s (median of %d); at most %.2fx\n",
        "kelvadrin-shift", script.lines, script.line_break == "\r\n" ? "CR LF" : "LF   ",
        static_cast<double>(script.size) / 1e6, seconds, runs, peak);
}

// A key typed into the lower box of a 2 MB script after "Start", its lines
// marked, painted; and the same in a bare box.
void typing(const Script& script, bool ours)
{
    std::function<void()> key;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<QPlainTextEdit> box;
    if (ours) {
        form = std::make_unique<TForm1>();
        form->show();
        for (QLineEdit* field : {form->Edit1, form->Edit2, form->Edit3})
            field->setText("1");
        const QString file = QString::fromStdString(script.file.string());
        ScriptDialog::set_answer([&](const ScriptDialog&) { return std::optional<QString>(file); });
        form->Button1Click();
        form->Button2Click();
        form->Memo2->setFocus();
        form->Memo2->put_caret_on_line(script.lines / 2);
        key = [&] {
            QTest::keyClick(form->Memo2, 'x');
            form->Memo2->viewport()->repaint();
        };
    } else {
        box.reset(make_bare_box(nullptr));
        box->show();
        box->setPlainText(characters(normalize_line_breaks(script.bytes())));
        box->setFocus();
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(box->document()->findBlockByNumber(static_cast<int>(script.lines / 2)).position());
        box->setTextCursor(cursor);
        key = [&] {
            QTest::keyClick(box.get(), 'x');
            box->viewport()->repaint();
        };
    }
    QApplication::processEvents();
    const double seconds = bench::median_seconds(201, key);
    std::printf("%-14s a key typed into %.1f MB: %.2f ms, painted (median of 201)\n",
        ours ? "window" : "QPlainTextEdit", static_cast<double>(script.size) / 1e6, seconds * 1e3);
}

// Runs `work` in a process of its own with an application of its own.
void apart(int argc, char* argv[], const std::function<void()>& work)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        QApplication application(argc, argv);
        work();
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kelvadrin-bench-window";
    std::filesystem::create_directories(folder);
    for (const std::size_t lines : {100'000UL, 1'000'000UL}) {
        for (const std::string_view line_break : {std::string_view("\r\n"), std::string_view("\n")}) {
            const Script script = write_script(folder, lines, line_break);
            apart(argc, argv, [&] { window(script, 3); });
            apart(argc, argv, [&] { bare_boxes(script, lines > 100'000 ? 1 : 3); });
            apart(argc, argv, [&] { tool(script, 3); });
        }
    }
    const Script two_mb = write_script(folder, 54'000, "\n");
    for (const bool ours : {true, false})
        apart(argc, argv, [&] { typing(two_mb, ours); });
    std::filesystem::remove_all(folder);
}
