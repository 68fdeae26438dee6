// Times a level of 30 generated scripts, 3 MB (most of them LF-only, three
// with nothing to move), in a folder on the disk: opening it (every script
// read, hashed and counted), reading every script for the map, "Start" on
// all of them with an area, the level's rules doing both
// with their boxes, and saving every changed script over itself against
// kelvadrin-shift -i --keep-line-breaks on the same files, flushes
// included; then the undo.
//   bench_level [FOLDER]   (a temporary folder by default)
#include "FormView.h"
#include "Level.h"
#include "LevelController.h"
#include "LevelView.h"
#include "ShiftTool.h"
#include "level_fixture.h"
#include "lines.h"
#include "map_points.h"
#include "script_generator.h"
#include "timing.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace kelvadrin;
using namespace kelvadrin::bench;
namespace fs = std::filesystem;

namespace {

constexpr int runs = 9;

// A window that only holds its boxes' texts.
class BareWindow : public form::FormView, public form::LevelView {
public:
    std::string upper, lower;
    std::string_view box_bytes(Box box) override { return box == Box::upper ? upper : lower; }
    form::ControlText field_text(form::Field field) override
    {
        // The offsets, the corners, no turn, the echoes.
        static const char* const texts[form::field_count]
            = {"10,5", "0", "-24", "0", "0", "2048", "2048", "", "", "", "", "", ""};
        return {texts[static_cast<std::size_t>(field)], std::nullopt};
    }
    bool area_ticked() override { return true; }
    bool whole_map_ticked() override { return false; }
    char decimal_separator() override { return ','; }
    bool fill_box(Box box, std::string&& bytes) override
    {
        (box == Box::upper ? upper : lower) = std::move(bytes);
        return true;
    }
    void mark_lines(Box, text::Mark, std::vector<std::size_t>) override { }
    void set_field_text(form::Field, std::string_view) override { }
    void set_field_placeholder(form::Field, std::string_view) override { }
    void untick(form::Option) override { }
    void set_title(std::string_view) override { }
    void put_caret_on_line(std::size_t) override { }
    void select_line(std::size_t) override { }
    void focus_field(form::Field) override { }
    void show_busy(bool) override { }
    void show_error(const form::Message& message) override
    {
        std::fprintf(stderr, "%s\n", message.text.c_str());
    }
    bool ask_yes_no(std::string_view) override { return true; }
    std::optional<form::FileChoice> ask_file_to_open() override { return std::nullopt; }
    std::optional<form::FileChoice> ask_file_to_save(const fs::path&) override { return std::nullopt; }
    void show_scripts(std::vector<form::ScriptRow>) override { }
    void show_script(std::size_t, const form::ScriptRow&) override { }
    void choose_row(std::size_t) override { }
    void enable_undo(bool) override { }
    std::optional<form::FileChoice> ask_folder_to_open() override { return std::nullopt; }
};

} // namespace

int main(int argc, char** argv)
{
    const fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const fs::path work = base / ("kelvadrin-bench-level-" + std::to_string(std::random_device{}()));
    const fs::path pristine = work / "pristine";
    const fs::path copy = work / "level";
    const std::uint64_t bytes = make_level(pristine);
    std::printf("level: %zu scripts, %.2f MB, in %s\n", level_parts().size(),
        static_cast<double>(bytes) / 1e6, base.string().c_str());

    const double open = bench::median_seconds(runs, [&] { (void)Level::open(pristine); });
    Level level = Level::open(pristine);
    std::size_t points = 0;
    const double map_read = bench::median_seconds(runs, [&] {
        points = 0;
        for (const LevelScript& script : level.scripts())
            points += map::find_points(normalize_line_breaks(script.bytes)).objects.size();
    });
    const double start = bench::median_seconds(runs, [&] { (void)level.start(level_plan); });
    std::printf(
        "open %.3f s, read for the map %.3f s (%zu objects), Start %.3f s (%zu of %zu scripts changed)\n",
        open, map_read, points, start, level.changed().size(), level.scripts().size());

    // The level's rules with both boxes, as a window runs them.
    const double rules = bench::median_seconds(runs, [&] {
        BareWindow window;
        form::LevelController controller(window, window);
        controller.open_folder({pristine, "pristine"});
        controller.start();
    });
    std::printf("the level's rules, opening and Start with their boxes: %.3f s;"
                " with the map's read: %.3f s\n",
        rules, rules + map_read);

    std::vector<double> saves, tools, undos;
    std::vector<std::string> names;
    for (const LevelScript& script : level.scripts())
        names.push_back(script.name);
    std::size_t written = 0;
    for (int i = 0; i < runs; ++i) {
        fresh_copy(pristine, copy);
        Level moved = Level::open(copy);
        (void)moved.start(level_plan);
        auto at = std::chrono::steady_clock::now();
        written = moved.save().written;
        saves.push_back(bench::seconds_since(at));
        at = std::chrono::steady_clock::now();
        (void)moved.undo();
        undos.push_back(bench::seconds_since(at));

        fresh_copy(pristine, copy);
        tools.push_back(tool_seconds(copy, names));
    }
    std::printf("save of the %zu changed scripts %.3f s, undo %.3f s; kelvadrin-shift -i --keep-line-breaks"
                " on all %zu (read, shift, write) %.3f s\n",
        written, bench::median(saves), bench::median(undos), names.size(), bench::median(tools));
    fs::remove_all(work);
    return 0;
}
