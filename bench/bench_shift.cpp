// Times the core's shift of generated scripts and reports its peak memory;
// then the edit of a file's bytes (the tool's) with an area and of the whole
// map against the plain one, CR LF and LF; then a script whose spawn points
// are held in variables against the same script without them.
#include "lines.h"
#include "peak_memory.h"
#include "script_edit.h"
#include "script_generator.h"
#include "shift.h"
#include "timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace kelvadrin;

namespace {

constexpr int runs = 7;
constexpr int rounds = 11;
const OffsetTexts offsets{"10,5", "-0,25", "1024"};

void plain_shift()
{
    for (const std::size_t lines : {100'000UL, 1'000'000UL}) {
        const std::string script = bench::make_script(lines);
        const std::size_t before = bench::peak_memory_bytes();
        std::size_t shifted = 0;
        const double seconds = bench::median_seconds(runs, [&] {
            const ShiftResult result = shift_positions(script, offsets, ',');
            shifted = result.counts.shifted_lines;
        });
        const double growth
            = static_cast<double>(bench::peak_memory_bytes()) / static_cast<double>(script.size());
        std::printf("core shift: %7zu lines, %5.1f MB, %6zu position lines: median %.3f s"
                    " (peak memory %.1fx the script; %.1fx before the shift)\n",
            lines, static_cast<double>(script.size()) / 1e6, shifted, seconds, growth,
            static_cast<double>(before) / static_cast<double>(script.size()));
    }
}

struct Mode {
    const char* name;
    ShiftPlan plan;
};

// Areas of about a quarter of the generated map, and of all of it: the lines
// outside are only read, those inside read, compared and written.
const CornerTexts quarter{"0", "0", "2048", "2048"};
const CornerTexts everything{"4096", "4096", "-4096", "-4096"};

const Mode modes[] = {
    {"plain", ShiftPlan(offsets, std::nullopt, false, ',')},
    {"within a quarter", ShiftPlan(offsets, quarter, false, ',')},
    {"within all", ShiftPlan(offsets, everything, false, ',')},
    {"whole map", ShiftPlan(offsets, std::nullopt, true, ',')},
    {"whole map, quarter", ShiftPlan(offsets, quarter, true, ',')},
    {"whole map, all", ShiftPlan(offsets, everything, true, ',')},
};

struct ModeTime {
    double seconds; // the median
    double to_plain; // the median of each round's time over the plain shift's
    double lf_to_crlf; // for LF: the median of each round's time over the CR LF script's
};

// Each mode on both scripts, as a file's bytes are edited (their line breaks
// made CR LF on the way), the modes and the scripts taking turns in each
// round so that a busy spell of the machine falls on all of them alike.
std::vector<ModeTime> time_modes(const std::string& crlf_script, const std::string& lf_script)
{
    std::vector<ShiftPlan> plans;
    for (const Mode& mode : modes)
        plans.push_back(mode.plan);
    const std::size_t count = plans.size();
    std::vector<std::vector<double>> times(2 * count), ratios(2 * count);
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < 2 * count; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const EditedScript edited
                = edit_script(i < count ? crlf_script : lf_script, plans[i % count], LineBreaks::any);
            times[i].push_back(bench::seconds_since(start));
            ratios[i].push_back(times[i].back() / times[i < count ? 0 : count].back());
            if (edited.failure)
                std::printf("failed: %s\n", edited.failure->message.c_str());
        }
    }
    std::vector<ModeTime> medians;
    for (std::size_t i = 0; i < 2 * count; ++i) {
        std::vector<double> lf_ratio;
        for (int round = 0; i >= count && round < rounds; ++round)
            lf_ratio.push_back(times[i][static_cast<std::size_t>(round)]
                / times[i - count][static_cast<std::size_t>(round)]);
        medians.push_back(
            {bench::median(times[i]), bench::median(ratios[i]), i >= count ? bench::median(lf_ratio) : 1});
    }
    return medians;
}

void map_shift()
{
    constexpr std::size_t lines = 1'000'000;
    const std::string crlf_script = bench::make_script(lines, 1, "\r\n", bench::MapLines::with);
    const std::string lf_script = bench::make_script(lines, 1, "\n", bench::MapLines::with);
    const ShiftCounts counts = shift_positions(crlf_script, modes[4].plan).counts;
    std::printf(
        "\n%zu lines, one in fifty a combat area point or a sound; the whole map within a quarter: %zu"
        " position lines, %zu area points, %zu sounds shifted, %zu position lines outside\n",
        lines, counts.shifted_lines, counts.shifted_area_points, counts.shifted_sound_positions,
        counts.position_lines_outside);
    const std::vector<ModeTime> times = time_modes(crlf_script, lf_script);
    const std::size_t count = std::size(modes);
    std::printf("%-18s  CR LF (%.1f MB)       LF (%.1f MB)          LF / CR LF\n", "",
        static_cast<double>(crlf_script.size()) / 1e6, static_cast<double>(lf_script.size()) / 1e6);
    for (std::size_t i = 0; i < count; ++i) {
        std::printf("%-18s  median %.3f s %.2fx   median %.3f s %.2fx   %.2fx\n", modes[i].name,
            times[i].seconds, times[i].to_plain, times[count + i].seconds, times[count + i].to_plain,
            times[count + i].lf_to_crlf);
    }
}

// The generated script with twelve spawn points held in variables, declared
// before it and placed after it, as a soldier-spawn script does.
std::string with_spawn_variables(const std::string& script)
{
    std::string declarations, uses;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "v_spawn_town_" + std::to_string(i) + "_pos";
        declarations += "var " + name + " = " + std::to_string(800 + i) + ".3891/153.3537/817.943\r\n";
        uses += "object.create Spawner_town_" + std::to_string(i) + "\r\nobject.absolutePosition " + name
            + "\r\n";
    }
    return declarations + script + uses;
}

// A script that names positions by variables is walked twice; one that does
// not, once.
void variables_shift()
{
    const std::string plain = bench::make_script(1'000'000);
    const std::string spawns = with_spawn_variables(plain);
    const ShiftPlan plan(offsets, std::nullopt, false, ',');
    std::vector<double> times[2], ratios;
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 2; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const ShiftResult result = shift_positions(i == 0 ? plain : spawns, plan);
            times[i].push_back(bench::seconds_since(start));
            if (i == 1 && result.counts.shifted_declarations != 12)
                std::printf("%zu declarations shifted, not 12\n", result.counts.shifted_declarations);
        }
        ratios.push_back(times[1].back() / times[0].back());
    }
    std::printf(
        "\n1,000,000 lines, CR LF: median %.3f s; with 12 spawn points held in variables: median %.3f s"
        " %.2fx\n",
        bench::median(times[0]), bench::median(times[1]), bench::median(ratios));
}

} // namespace

int main()
{
    plain_shift();
    map_shift();
    variables_shift();
}
