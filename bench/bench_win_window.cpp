// Times filling a box, opening, "Start" and saving in the Win32 window on
// generated scripts. Under wine it needs a display, as the window tests do.
#include "ScriptDialog.h"
#include "TextBox.h"
#include "Unit1.h"
#include "peak_memory.h"
#include "script_generator.h"
#include "shift.h"
#include "timing.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace kelvadrin;
using namespace kelvadrin::win;

namespace {

void measure(TForm1& form, const std::filesystem::path& folder, std::size_t lines, int runs)
{
    const std::string script = bench::make_script(lines);
    const std::filesystem::path in = folder / "in.con";
    std::ofstream(in, std::ios::binary).write(script.data(), static_cast<std::streamsize>(script.size()));
    std::wstring answer;
    ScriptDialog::set_answer([&](const ScriptDialog&) { return std::optional<std::wstring>(answer); });
    const double fill = bench::median_seconds(runs, [&] {
        set_box_text(form.Memo1, "x");
        set_box_text(form.Memo1, script);
    });
    // Opening the same text again does nothing, so each run starts from a small box.
    const double open = bench::median_seconds(runs, [&] {
        set_box_text(form.Memo1, "x");
        answer = in.wstring();
        form.Button1Click();
    });
    const double start = bench::median_seconds(runs, [&] { form.Button2Click(); });
    // The shift alone, for how much of "Start" is the box.
    const double shift = bench::median_seconds(runs, [&] {
        const ShiftResult result = shift_positions(script, {"10.5", "-0.25", "1024"}, '.');
        if (result.failure)
            std::fprintf(stderr, "the shift failed\n");
    });
    answer = (folder / "out.con").wstring();
    const double save = bench::median_seconds(runs, [&] { form.Button3Click(); });
    std::printf("window: %7zu lines, %5.1f MB: fill %.3f s, open %.3f s, \"Start\" %.3f s (the shift %.3f "
                "s), save %.3f s"
                " (median of %d; peak memory so far %.1fx the script)\n",
        lines, static_cast<double>(script.size()) / 1e6, fill, open, start, shift, save, runs,
        static_cast<double>(bench::peak_memory_bytes()) / static_cast<double>(script.size()));
    std::filesystem::remove(in);
    std::filesystem::remove(folder / "out.con");
}

} // namespace

int main()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    TForm1 form;
    form.show(SW_SHOWNORMAL);
    SetWindowTextW(form.Edit1, L"10.5");
    SetWindowTextW(form.Edit2, L"-0.25");
    SetWindowTextW(form.Edit3, L"1024");
    measure(form, folder, 10'000, 5);
    measure(form, folder, 100'000, 3);
}
