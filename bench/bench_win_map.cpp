// Times the Win32 map window (under wine, say) on generated scripts (with
// combat area points and sounds, CR LF): taking the upper box's text, taking
// the shifted text, a frame while panning (the posted mouse move and the last
// frame moved) and a whole frame (the pointer moved, the map drawn anew).
#include "MapWindow.h"
#include "script_generator.h"
#include "shift.h"
#include "timing.h"

#include <windows.h>

#include <cstdio>

using namespace kelvadrin;

namespace {

void pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void measure(win::MapWindow& window, std::size_t lines, int runs)
{
    const std::string script = bench::make_script(lines, 1, "\r\n", bench::MapLines::with);
    const ShiftResult shifted = shift_positions(script, OffsetTexts{"100", "0", "-50"}, '.');
    const double take = bench::median_seconds(runs, [&] { window.set_script(script); });
    const double take_shifted = bench::median_seconds(runs, [&] { window.set_shifted(shifted.text); });
    window.set_corners({"0", "0", "1024", "1024"});
    const HWND canvas = window.canvas();
    RECT size{};
    GetClientRect(canvas, &size);
    const int x = size.right / 2;
    const int y = size.bottom / 2;
    PostMessageW(canvas, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
    pump();
    int step = 0;
    const double frame = bench::median_seconds(runs * 5, [&] {
        ++step;
        PostMessageW(canvas, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(x + step % 7, y + step % 5));
        pump();
        RedrawWindow(canvas, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    });
    PostMessageW(canvas, WM_RBUTTONUP, 0, MAKELPARAM(x, y));
    pump();
    const double whole = bench::median_seconds(runs * 5, [&] {
        ++step;
        PostMessageW(canvas, WM_MOUSEMOVE, 0, MAKELPARAM(x + step % 7, y + step % 5));
        pump();
        RedrawWindow(canvas, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    });
    std::printf("Win32 map window, %4ldx%ld: %7zu lines: the script taken in %.3f s, its shift in %.3f s;"
                " a frame while panning %.4f s, a whole frame %.4f s (medians of %d)\n",
        size.right, size.bottom, lines, take, take_shifted, frame, whole, runs * 5);
}

} // namespace

int main()
{
    win::MapWindow window;
    SetWindowPos(window.handle(), nullptr, 0, 0, 1000, 760, SWP_NOMOVE | SWP_NOZORDER);
    window.show();
    pump();
    measure(window, 88'000, 5);
    measure(window, 1'000'000, 3);
}
