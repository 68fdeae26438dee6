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
#include "ShiftTool.h"
#include "TextBox.h"
#include "Unit1.h"
#include "lines.h"
#include "peak_memory.h"
#include "script_generator.h"
#include "shift.h"
#include "timing.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

using namespace kelvadrin;
using namespace kelvadrin::win;

namespace {

struct Script {
    std::filesystem::path file;
    std::size_t lines = 0;
    bool crlf = true;
    std::size_t size = 0;

    [[nodiscard]] std::string bytes() const
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

void paint(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// The memory from here on, against the script's size.
class Memory {
public:
    explicit Memory(std::size_t script_size)
        : size_(static_cast<double>(script_size))
        , before_(bench::current_memory_bytes())
    {
    }
    [[nodiscard]] double held() const
    {
        return (static_cast<double>(bench::current_memory_bytes()) - static_cast<double>(before_)) / size_;
    }
    [[nodiscard]] double peak() const
    {
        return (static_cast<double>(bench::peak_memory_bytes()) - static_cast<double>(before_)) / size_;
    }

private:
    double size_;
    std::size_t before_;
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
// first of each, as a user has it, then the median of `runs`.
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
        "%-15s %7zu lines %s (%4.1f MB): open %.3f s, \"Start\" %.3f s (median of %d); holds %.2fx the "
        "script, at most %.2fx, %.2fx with both run again\n",
        who, script.lines, script.crlf ? "CR LF" : "LF   ", static_cast<double>(script.size) / 1e6, open_time,
        start_time, runs, held, peak, memory.peak());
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
    measure(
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
    measure(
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
        if (cli::run({"--by", "10.5/-0.25/1024", to_utf8(script.file.wstring())}, in, out, err)
            != cli::exit_done)
            std::fprintf(stderr, "the tool failed: %s", err.str().c_str());
    };
    const Memory memory(script.size);
    double seconds = bench::median_seconds(1, shift);
    const double peak = memory.peak();
    seconds = bench::median_seconds(runs, shift);
    std::printf("%-15s %7zu lines %s (%4.1f MB): open and \"Start\" %.3f s (median of %d); at most %.2fx\n",
        "kelvadrin-shift", script.lines, script.crlf ? "CR LF" : "LF   ",
        static_cast<double>(script.size) / 1e6, seconds, runs, peak);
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

Script write_script(const std::filesystem::path& folder, std::size_t lines, bool crlf)
{
    const std::string bytes = bench::make_script(lines, 1, crlf ? "\r\n" : "\n");
    const std::filesystem::path file = folder / (std::to_string(lines) + (crlf ? "-crlf" : "-lf") + ".con");
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return {file, lines, crlf, bytes.size()};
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
            tool(script, 3);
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
