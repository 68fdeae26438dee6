// Times the Qt map window offscreen on generated scripts (with combat area
// points and sounds, CR LF): taking the upper box's text, taking the shifted
// text, a frame while panning (the mouse event and the last frame moved) and
// a whole frame (the pointer moved, the map drawn anew).
#include "MapWindow.h"
#include "script_generator.h"
#include "shift.h"
#include "timing.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

using namespace kelvadrin;

namespace {

void measure(MapWindow& window, std::size_t lines, int runs)
{
    const std::string script = bench::make_script(lines, 1, "\r\n", bench::MapLines::with);
    const ShiftResult shifted = shift_positions(script, OffsetTexts{"100", "0", "-50"}, '.');
    const double take = bench::median_seconds(runs, [&] { window.set_script(script); });
    const double take_shifted = bench::median_seconds(runs, [&] { window.set_shifted(shifted.text); });
    window.set_corners({"0", "0", "1024", "1024"});
    QWidget* canvas = window.canvas();
    const QPoint middle = canvas->rect().center();
    QTest::mousePress(canvas, Qt::RightButton, {}, middle);
    int step = 0;
    const double frame = bench::median_seconds(runs * 5, [&] {
        ++step;
        QTest::mouseMove(canvas, middle + QPoint(step % 7, step % 5));
        canvas->repaint();
    });
    QTest::mouseRelease(canvas, Qt::RightButton, {}, middle);
    const double whole = bench::median_seconds(runs * 5, [&] {
        ++step;
        QTest::mouseMove(canvas, middle + QPoint(step % 7, step % 5));
        canvas->repaint();
    });
    std::printf("Qt map window, %4dx%d: %7zu lines: the script taken in %.3f s, its shift in %.3f s;"
                " a frame while panning %.4f s, a whole frame %.4f s (medians of %d)\n",
        canvas->width(), canvas->height(), lines, take, take_shifted, frame, whole, runs * 5);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MapWindow window;
    window.resize(1000, 760);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fputs("the window was not shown\n", stderr);
    measure(window, 88'000, 5);
    measure(window, 1'000'000, 3);
}
