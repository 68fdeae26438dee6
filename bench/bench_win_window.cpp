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
#include "ErrorDisplay.h"
#include "LevelList.h"
#include "RegionalSettings.h"
#include "ScriptDialog.h"
#include "ShiftTool.h"
#include "TextBox.h"
#include "Unit1.h"
#include "level_fixture.h"
#include "shift.h"
#include "window_figures.h"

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

void paint_level(TForm1& form)
{
    paint(form.ListView1);
    paint(form.Memo1);
    paint(form.Memo2);
    paint(form.map_window()->canvas());
}

// A level of 30 scripts in the window with its map shown: opened with the
// folder dialog answered, the list, the boxes and the map painted; "Start"
// on all of it, painted; the save of every changed script over itself
// (its question answered) against kelvadrin-shift -i --keep-line-breaks on
// the same files.
void level_window(int runs)
{
    const fs::path work = fs::temp_directory_path()
        / ("kelvadrin-bench-level-window-" + std::to_string(std::random_device{}()));
    const fs::path pristine = work / "pristine", copy = work / "level";
    const std::uint64_t bytes = make_level(pristine);
    set_question_sink([](const std::wstring&, const std::wstring&) { return true; });
    set_separator_source([] { return std::wstring(L","); });
    TForm1 form;
    form.show(SW_SHOWNORMAL);
    SetWindowTextW(form.Edit1, L"10,5");
    SetWindowTextW(form.Edit2, L"0");
    SetWindowTextW(form.Edit3, L"-24");
    SendMessageW(form.CheckBox1, BM_CLICK, 0, 0);
    SetWindowTextW(form.Edit7, L"0");
    SetWindowTextW(form.Edit8, L"0");
    SetWindowTextW(form.Edit9, L"2048");
    SetWindowTextW(form.Edit10, L"2048");
    LevelList::set_answer([&] { return std::optional<std::wstring>(pristine.wstring()); });
    form.Button5Click();
    form.Button4Click(); // the map shown, so that it follows the level
    const double open = bench::median_seconds(runs, [&] {
        form.Button5Click();
        paint_level(form);
    });
    const double start = bench::median_seconds(runs, [&] {
        form.Button2Click();
        paint_level(form);
    });
    std::printf("Kelvadrin.exe, a level of %zu scripts, %.2f MB, its map shown: open %.3f s, Start %.3f s,"
                " together %.3f s\n",
        level_parts().size(), static_cast<double>(bytes) / 1e6, open, start, open + start);
    std::vector<double> saves, tools;
    LevelList::set_answer([&] { return std::optional<std::wstring>(copy.wstring()); });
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
    std::printf("Kelvadrin.exe, the level saved over itself %.3f s; kelvadrin-shift -i --keep-line-breaks on"
                " all (read, shift, write) %.3f s\n",
        bench::median(saves), bench::median(tools));
    LevelList::set_answer({});
    set_question_sink({});
    set_separator_source({});
    fs::remove_all(work);
}

// Runs this program with the arguments, for a measurement in a process of
// its own.
void apart(const std::wstring& arguments)
{
    std::fflush(stdout);
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(program) + L"\" " + arguments;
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

// Measures `what` on the script in a process of its own.
void apart(const std::wstring& what, const Script& script)
{
    apart(what + L" " + std::to_wstring(script.lines) + (script.crlf ? L" crlf" : L" lf") + L" \""
        + script.file.wstring() + L"\"");
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc == 2 && std::wstring_view(argv[1]) == L"level") {
        level_window(5);
        return 0;
    }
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
    apart(L"level");
    apart(L"typing-edit", two_mb);
    std::filesystem::remove_all(folder);
    return 0;
}
