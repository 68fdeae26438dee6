// Times "Start" in the window, offscreen, on generated scripts.
#include "TextBox.h"
#include "Unit1.h"
#include "peak_memory.h"
#include "script_generator.h"
#include "timing.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

using namespace kelvadrin;

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TForm1 form;
    form.show();
    form.Edit1->setText("10.5");
    form.Edit2->setText("-0.25");
    form.Edit3->setText("1024");
    for (const auto& [lines, runs] : {std::pair{100'000UL, 5}, std::pair{1'000'000UL, 3}}) {
        const std::string script = bench::make_script(lines);
        const double fill = bench::median_seconds(runs, [&] { setBoxText(*form.Memo1, script); });
        const double start
            = bench::median_seconds(runs, [&] { QTest::mouseClick(form.Button2, Qt::LeftButton); });
        std::printf("window: %7zu lines, %5.1f MB: filling the upper box %.3f s, \"Start\" %.3f s"
                    " (median of %d; peak memory so far %.1fx the script)\n",
            lines, static_cast<double>(script.size()) / 1e6, fill, start, runs,
            static_cast<double>(bench::peak_memory_bytes()) / static_cast<double>(script.size()));
    }
}
