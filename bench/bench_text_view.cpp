// The Qt window's text view against a bare QPlainTextEdit, offscreen, in the
// same run: a script opened into the box (its line breaks made CR LF, as
// opening does), then replaced whole by its shifted copy (as "Start" fills
// the lower box), each painted once; the box's memory; and a key typed into
// a 2 MB script, painted. Each measurement runs in a process of its own, so
// one box's memory does not hide the other's.
#include "TextView.h"
#include "lines.h"
#include "peak_memory.h"
#include "qt_apart.h"
#include "script_generator.h"
#include "shift.h"
#include "timing.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include <malloc.h>

#include <cstdio>
#include <functional>
#include <string>

using namespace kelvadrin;
using kelvadrin::bench::apart;

namespace {

QString characters(std::string_view bytes)
{
    // As the window's boxes take a text: each byte its Windows-1252 character.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(text::windows_1252()[static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)])]);
    return text;
}

// A box of either kind, as the benchmark drives it.
struct Box {
    QAbstractScrollArea* widget;
    std::function<void(std::string)> fill;
    std::function<void()> caret_to_middle;
};

Box make_box(bool ours)
{
    if (ours) {
        auto* view = new TextView;
        return {view, [view](std::string bytes) { view->take_bytes(std::move(bytes)); },
            [view] { view->put_caret_on_line(view->model().lines() / 2); }};
    }
    auto* edit = new QPlainTextEdit;
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    return {edit, [edit](std::string bytes) { edit->setPlainText(characters(bytes)); },
        [edit] {
            QTextCursor cursor = edit->textCursor();
            cursor.setPosition(
                edit->document()->findBlockByNumber(edit->document()->blockCount() / 2).position());
            edit->setTextCursor(cursor);
        }};
}

const char* name(bool ours)
{
    return ours ? "TextView      " : "QPlainTextEdit";
}

void open_and_replace(bool ours, std::size_t lines, std::string_view line_break, int runs)
{
    std::string script = bench::make_script(lines, 1, line_break);
    const std::string shifted
        = shift_positions(normalize_line_breaks(script), {"10.5", "-0.25", "1024"}, '.').text;
    malloc_trim(0);
    Box box = make_box(ours);
    box.widget->resize(553, 177);
    box.widget->show();
    const auto painted = [&] { box.widget->viewport()->repaint(); };
    // The fonts and the rest that any text brings, before measuring.
    box.fill("x");
    painted();
    const std::size_t before = bench::current_memory_bytes();
    const double open = bench::median_seconds(runs, [&] {
        box.fill("x");
        box.fill(normalize_line_breaks(script));
        painted();
    });
    const double replace = bench::median_seconds(runs, [&] {
        box.fill(shifted);
        painted();
    });
    const std::size_t held = bench::current_memory_bytes() - before;
    const std::size_t peak = bench::peak_memory_bytes() - before;
    const auto size = static_cast<double>(script.size());
    std::printf("%s %7zu lines %s (%4.1f MB): open %.3f s, replaced whole %.3f s; holds %.2fx the script, "
                "at most %.2fx (median of %d)\n",
        name(ours), lines, line_break == "\r\n" ? "CR LF" : "LF   ", size / 1e6, open, replace,
        static_cast<double>(held) / size, static_cast<double>(peak) / size, runs);
    delete box.widget;
}

void typing(bool ours)
{
    // Some 2 MB: 54,000 lines of 37 bytes.
    const std::string script = bench::make_script(54'000);
    Box box = make_box(ours);
    box.widget->resize(553, 177);
    box.widget->show();
    box.fill(script);
    box.widget->setFocus();
    box.caret_to_middle();
    const double key = bench::median_seconds(201, [&] {
        QTest::keyClick(box.widget, 'x');
        box.widget->viewport()->repaint();
    });
    std::printf("%s typing in %.1f MB: %.2f ms a key, painted (median of 201)\n", name(ours),
        static_cast<double>(script.size()) / 1e6, key * 1e3);
    delete box.widget;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const std::size_t lines : {100'000UL, 1'000'000UL}) {
        for (const std::string_view line_break : {std::string_view("\r\n"), std::string_view("\n")}) {
            for (const bool ours : {true, false})
                apart(argc, argv,
                    [&] { open_and_replace(ours, lines, line_break, lines > 100'000 && !ours ? 1 : 3); });
        }
    }
    for (const bool ours : {true, false})
        apart(argc, argv, [&] { typing(ours); });
}
