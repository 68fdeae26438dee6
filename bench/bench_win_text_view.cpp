// The Win32 window's text view against a bare EDIT control, in the same run
// (under wine, on a display): a script opened into the box (its line breaks
// made CR LF, as opening does), then replaced whole by its shifted copy (as
// "Start" fills the lower box), each painted once; the memory the box holds;
// and a key typed into a 2 MB script, painted.
#include "AnsiText.h"
#include "TextBox.h"
#include "TextView.h"
#include "lines.h"
#include "peak_memory.h"
#include "script_generator.h"
#include "shift.h"
#include "timing.h"

#include <cstdio>
#include <functional>
#include <string>

using namespace kelvadrin;
using namespace kelvadrin::win;

namespace {

HWND make_box(HWND parent, bool ours)
{
    return CreateWindowExW(WS_EX_CLIENTEDGE, ours ? TextView::class_name : L"Edit", L"",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL, 8,
        8, 553, 177, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void fill(HWND box, bool ours, std::string_view bytes)
{
    if (ours)
        TextView::of(box)->set_bytes(bytes);
    else
        set_window_text(box, from_ansi(bytes)); // the text in the system's code page
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

const char* name(bool ours)
{
    return ours ? "TextView" : "EDIT    ";
}

void open_and_replace(HWND parent, bool ours, std::size_t lines, std::string_view line_break, int runs)
{
    const std::string script = bench::make_script(lines, 1, line_break);
    const std::string shifted
        = shift_positions(normalize_line_breaks(script), {"10.5", "-0.25", "1024"}, '.').text;
    const HWND box = make_box(parent, ours);
    SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
    const std::size_t before = bench::current_memory_bytes();
    const double open = bench::median_seconds(runs, [&] {
        fill(box, ours, "x");
        fill(box, ours, normalize_line_breaks(script));
    });
    const double replace = bench::median_seconds(runs, [&] { fill(box, ours, shifted); });
    const std::size_t held = bench::current_memory_bytes() - before;
    const auto size = static_cast<double>(script.size());
    std::printf("%s %7zu lines %s (%4.1f MB): open %.3f s, replaced whole %.3f s; holds %.2fx the script "
                "(median of %d)\n",
        name(ours), lines, line_break == "\r\n" ? "CR LF" : "LF   ", size / 1e6, open, replace,
        static_cast<double>(held) / size, runs);
    std::fflush(stdout);
    DestroyWindow(box);
}

void typing(HWND parent, bool ours)
{
    const std::string script = bench::make_script(54'000); // some 2 MB
    const HWND box = make_box(parent, ours);
    SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
    fill(box, ours, script);
    SetFocus(box);
    // The view answers the edit control's messages for it too.
    const LRESULT start = SendMessageW(box, EM_LINEINDEX, 27'000, 0);
    SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(start), start);
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
    const double key = bench::median_seconds(101, [&] {
        SendMessageW(box, WM_CHAR, 'x', 1);
        RedrawWindow(box, nullptr, nullptr, RDW_UPDATENOW);
    });
    std::printf("%s typing in %.1f MB: %.2f ms a key, painted (median of 101)\n", name(ours),
        static_cast<double>(script.size()) / 1e6, key * 1e3);
    std::fflush(stdout);
    DestroyWindow(box);
}

} // namespace

int main()
{
    TextView::register_class();
    const HWND parent = CreateWindowExW(0, L"Static", L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600,
        240, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    for (const std::string_view line_break : {std::string_view("\r\n"), std::string_view("\n")}) {
        for (const bool ours : {true, false})
            open_and_replace(parent, ours, 100'000, line_break, ours ? 5 : 1);
    }
    open_and_replace(parent, true, 1'000'000, "\n", 3);
    for (const bool ours : {true, false})
        typing(parent, ours);
    DestroyWindow(parent);
}
