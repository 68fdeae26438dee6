// The whole Win32 window against bare EDIT controls and the tool, in one run
// (under wine, on a display, as the window tests run), on generated scripts
// (CR LF and LF): opening a script into the upper box ("Öffnen" with its
// dialog answered, painted), "Start" into the lower box (painted), the
// memory the window holds then and at most (the working set: all wine
// tells), and a key typed into the lower box of a 2 MB script, painted. The
// bare boxes take the texts as the window's boxes used to (in the system's
// code page); the tool is kelvadrin-shift on the same file. Each measurement
// runs in a process of its own (this program, started with its name), so
// one's memory does not hide another's.
#include "AnsiText.h"
#include "ScriptDialog.h"
#include "TextBox.h"
#include "Unit1.h"
#include "shift.h"
#include "window_figures.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace kelvadrin;
using namespace kelvadrin::bench;
using namespace kelvadrin::win;

namespace {

void paint(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void set_offsets(TForm1& form)
{
    SetWindowTextW(form.Edit1, L"10.5");
    SetWindowTextW(form.Edit2, L"-0.25");
    SetWindowTextW(form.Edit3, L"1024");
}

void window(const Script& script, int runs)
{
    TForm1 form;
    form.show(SW_SHOWNORMAL);
    set_offsets(form);
    TextView::of(form.Memo1)->set_bytes(opening_lines(script));
    form.Button2Click();
    RedrawWindow(form.handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ScriptDialog::set_answer([&](const ScriptDialog&) { return std::optional<std::wstring>(script.file); });
    measure_window(
        "Kelvadrin.exe", script, runs,
        [&] {
            TextView::of(form.Memo1)->set_bytes("x"); // opening the text the box holds does nothing
            form.Button1Click();
            paint(form.Memo1);
        },
        [&] {
            form.Button2Click();
            paint(form.Memo1);
            paint(form.Memo2);
        });
}

HWND make_bare_box(HWND parent, int top)
{
    const HWND box = CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL, 8,
        top, 553, 177, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
    return box;
}

// What a window of two bare boxes does: the file read and made CR LF into
// the upper one; the shift of its text into the lower one.
void bare_boxes(const Script& script, int runs)
{
    const HWND form = CreateWindowExW(0, L"Static", L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 576,
        598, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const HWND upper = make_bare_box(form, 168);
    const HWND lower = make_bare_box(form, 352);
    const ShiftPlan plan({"10.5", "-0.25", "1024"}, std::nullopt, false, '.');
    set_window_text(upper, from_ansi(opening_lines(script)));
    set_window_text(lower, from_ansi(shift_positions(to_ansi(window_text(upper)).bytes, plan).text));
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    measure_window(
        "EDIT", script, runs,
        [&] {
            SetWindowTextW(upper, L"x");
            set_window_text(upper, from_ansi(normalize_line_breaks(script.bytes())));
            paint(upper);
        },
        [&] {
            set_window_text(lower, from_ansi(shift_positions(to_ansi(window_text(upper)).bytes, plan).text));
            paint(lower);
        });
    DestroyWindow(form);
}

// A key typed into the lower box of a 2 MB script after "Start", its lines
// marked, painted; and the same in a bare box.
void typing(const Script& script, bool ours)
{
    std::function<void()> key;
    std::unique_ptr<TForm1> form;
    HWND parent = nullptr;
    HWND box = nullptr;
    if (ours) {
        form = std::make_unique<TForm1>();
        form->show(SW_SHOWNORMAL);
        set_offsets(*form);
        ScriptDialog::set_answer(
            [&](const ScriptDialog&) { return std::optional<std::wstring>(script.file); });
        form->Button1Click();
        form->Button2Click();
        box = form->Memo2;
        SetFocus(box);
        TextView::of(box)->put_caret_on_line(script.lines / 2);
    } else {
        parent = CreateWindowExW(0, L"Static", L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 240,
            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        box = make_bare_box(parent, 8);
        set_window_text(box, from_ansi(normalize_line_breaks(script.bytes())));
        SetFocus(box);
        const LRESULT start = SendMessageW(box, EM_LINEINDEX, script.lines / 2, 0);
        SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(start), start);
        SendMessageW(box, EM_SCROLLCARET, 0, 0);
    }
    paint(box);
    const double seconds = bench::median_seconds(101, [&] {
        SendMessageW(box, WM_CHAR, 'x', 1);
        RedrawWindow(box, nullptr, nullptr, RDW_UPDATENOW);
    });
    std::printf("%-15s a key typed into %.1f MB: %.2f ms, painted (median of 101)\n",
        ours ? "Kelvadrin.exe" : "EDIT", static_cast<double>(script.size) / 1e6, seconds * 1e3);
    if (parent != nullptr)
        DestroyWindow(parent);
}

// Measures `what` on the script in a process of its own: this program,
// started with them on its command line.
void apart(const std::wstring& what, const Script& script)
{
    std::fflush(stdout);
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(program) + L"\" " + what + L" "
        + std::to_wstring(script.lines) + (script.crlf ? L" crlf" : L" lf") + L" \"" + script.file.wstring()
        + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(
            program, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "cannot start the measurement\n");
        return;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc == 5) { // one measurement: WHAT LINES crlf|lf FILE
        Script script{argv[4], std::wcstoul(argv[2], nullptr, 10), std::wstring_view(argv[3]) == L"crlf"};
        script.size = std::filesystem::file_size(script.file);
        const std::wstring_view what = argv[1];
        if (what == L"window")
            window(script, 3);
        else if (what == L"edit")
            bare_boxes(script, 1);
        else if (what == L"tool")
            measure_tool("kelvadrin-shift", script, to_utf8(script.file.wstring()), 3);
        else
            typing(script, what == L"typing-window");
        std::fflush(stdout);
        return 0;
    }
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / "kelvadrin-bench-win-window";
    std::filesystem::create_directories(folder);
    for (const bool crlf : {true, false}) {
        const Script script = write_script(folder, 100'000, crlf);
        for (const wchar_t* what : {L"window", L"edit", L"tool"})
            apart(what, script);
    }
    // Not the edit control, which takes minutes for it.
    const Script million = write_script(folder, 1'000'000, false);
    for (const wchar_t* what : {L"window", L"tool"})
        apart(what, million);
    const Script two_mb = write_script(folder, 54'000, false);
    apart(L"typing-window", two_mb);
    apart(L"typing-edit", two_mb);
    std::filesystem::remove_all(folder);
    return 0;
}
