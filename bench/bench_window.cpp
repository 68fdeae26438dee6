// The whole Qt window against bare QPlainTextEdits and the tool, offscreen,
// in one run, on generated scripts (CR LF and LF): opening a script into the
// upper box ("Öffnen" with its dialog answered, painted), "Start" into the
// lower box (painted), the memory the window holds then and at most, and a
// key typed into the lower box of a 2 MB script, painted. The bare boxes
// take the texts as the window's boxes used to (each byte a Windows-1252
// character); the tool is kelvadrin-shift on the same file. Each measurement
// runs in a process of its own, so one's memory does not hide another's.
#include "ErrorDisplay.h"
#include "LevelList.h"
#include "MapWindow.h"
#include "ScriptDialog.h"
#include "ShiftTool.h"
#include "Unit1.h"
#include "level_fixture.h"
#include "qt_apart.h"
#include "shift.h"
#include "window_figures.h"

#include <QApplication>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>

using namespace kelvadrin;
using namespace kelvadrin::bench;

namespace {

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
    measure_window(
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
    measure_window(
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

void paint_level(TForm1& form)
{
    form.ListView1->viewport()->repaint();
    form.Memo1->viewport()->repaint();
    form.Memo2->viewport()->repaint();
    form.map_window()->canvas()->repaint();
}

// A level of 30 scripts in the window with its map shown: opened with the
// folder dialog answered, the list, the boxes and the map painted; "Start"
// on all of it, painted; the save of every changed script over itself
// (its question answered) against kelvadrin-shift -i --keep-line-breaks on
// the same files.
void level_window(int runs)
{
    QLocale::setDefault(QLocale::c());
    const fs::path work = fs::temp_directory_path()
        / ("kelvadrin-bench-level-window-" + std::to_string(std::random_device{}()));
    const fs::path pristine = work / "pristine", copy = work / "level";
    const std::uint64_t bytes = make_level(pristine);
    set_question_sink([](const QString&, const QString&) { return true; });
    TForm1 form;
    form.show();
    form.Edit1->setText("10.5");
    form.Edit2->setText("0");
    form.Edit3->setText("-24");
    form.CheckBox1->setChecked(true);
    form.Edit7->setText("0");
    form.Edit8->setText("0");
    form.Edit9->setText("2048");
    form.Edit10->setText("2048");
    const QString folder = QString::fromStdString(pristine.string());
    LevelList::set_answer([&] { return std::optional<QString>(folder); });
    form.Button5Click();
    form.Button4Click(); // the map shown, so that it follows the level
    QApplication::processEvents();
    const double open = bench::median_seconds(runs, [&] {
        form.Button5Click();
        paint_level(form);
    });
    const double start = bench::median_seconds(runs, [&] {
        form.Button2Click();
        paint_level(form);
    });
    std::printf("window, a level of %zu scripts, %.2f MB, its map shown: open %.3f s, Start %.3f s,"
                " together %.3f s\n",
        level_parts().size(), static_cast<double>(bytes) / 1e6, open, start, open + start);
    std::vector<double> saves, tools;
    const QString copied = QString::fromStdString(copy.string());
    LevelList::set_answer([&] { return std::optional<QString>(copied); });
    for (int i = 0; i < runs; ++i) {
        fresh_copy(pristine, copy);
        form.Button5Click();
        form.Button2Click();
        auto at = std::chrono::steady_clock::now();
        form.Button3Click();
        saves.push_back(bench::seconds_since(at));
        fresh_copy(pristine, copy);
        tools.push_back(tool_seconds(copy, level_names()));
    }
    std::printf("window, the level saved over itself %.3f s; kelvadrin-shift -i --keep-line-breaks on all"
                " (read, shift, write) %.3f s\n",
        bench::median(saves), bench::median(tools));
    LevelList::set_answer({});
    set_question_sink({});
    fs::remove_all(work);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    apart(argc, argv, [] { level_window(5); });
    if (argc > 1 && std::string_view(argv[1]) == "--level")
        return 0;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kelvadrin-bench-window";
    std::filesystem::create_directories(folder);
    for (const std::size_t lines : {100'000UL, 1'000'000UL}) {
        for (const bool crlf : {true, false}) {
            const Script script = write_script(folder, lines, crlf);
            apart(argc, argv, [&] { window(script, 3); });
            apart(argc, argv, [&] { bare_boxes(script, lines > 100'000 ? 1 : 3); });
            apart(argc, argv, [&] { measure_tool("kelvadrin-shift", script, script.file.string(), 3); });
        }
    }
    const Script two_mb = write_script(folder, 54'000, false);
    for (const bool ours : {true, false})
        apart(argc, argv, [&] { typing(two_mb, ours); });
    std::filesystem::remove_all(folder);
}
