// Times opening, "Start" and saving in the window, offscreen, on generated
// scripts, and reports the peak memory against the script's size.
#include "ScriptDialog.h"
#include "Unit1.h"
#include "peak_memory.h"
#include "script_generator.h"
#include "timing.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace kelvadrin;

namespace {

// A failure is only reported and the run goes on. The file is flushed and closed when `file` goes
// out of scope, so the script is on disk before the first timed opening.
void write_file(const QString& file_name, const std::string& bytes)
{
    QFile file(file_name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file_name));
}

void measure(TForm1& form, const QString& folder, std::size_t lines, int runs)
{
    const std::string script = bench::make_script(lines);
    const QString in = folder + "/in.con";
    const QString out = folder + "/out.con";
    write_file(in, script);
    QString answer;
    // The callback holds `answer` by reference, so assigning it later changes what the next dialog
    // gets. As `answer` is a local, each call of measure has to set its own callback before it
    // clicks.
    ScriptDialog::set_answer([&](const ScriptDialog&) { return std::optional<QString>(answer); });
    auto click = [&](QPushButton* button, const QString& file_name) {
        answer = file_name;
        return bench::median_seconds(runs, [&] { QTest::mouseClick(button, Qt::LeftButton); });
    };
    // Opening the same text again does nothing, so each run starts from a small box.
    const double open = bench::median_seconds(runs, [&] {
        // This reset lies inside the timed work, so its cost counts towards opening.
        form.Memo1->setPlainText("x");
        answer = in;
        QTest::mouseClick(form.Button1, Qt::LeftButton);
    });
    const double start = click(form.Button2, {});
    const double save = click(form.Button3, out);
    std::printf("window: %7zu lines, %5.1f MB: open %.3f s, \"Start\" %.3f s, save %.3f s"
                " (median of %d; peak memory so far %.1fx the script)\n",
        lines, static_cast<double>(script.size()) / 1e6, open, start, save, runs,
        static_cast<double>(bench::peak_memory_bytes()) / static_cast<double>(script.size()));
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt picks its platform plugin when the application object is built, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    TForm1 form;
    form.show();
    form.Edit1->setText("10.5");
    form.Edit2->setText("-0.25");
    form.Edit3->setText("1024");
    // The peak never falls, so the smaller script goes first; otherwise its ratio would show the
    // larger one's memory.
    measure(form, folder.path(), 100'000, 5);
    measure(form, folder.path(), 1'000'000, 3);
}
