// Times the core's shift of generated scripts and reports its peak memory;
// then the shift with an area and of the whole map against the plain one;
// then a script whose spawn points are held in variables against the same
// script without them.
#include "lines.h"
#include "peak_memory.h"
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
};

// Each mode on one script, the modes taking turns in each round so that a
// busy spell of the machine falls on all of them alike. An LF script is made
// CR LF first, into memory kept from run to run, as the tool does with each
// piece.
std::vector<ModeTime> time_modes(const std::string& script, bool lf)
{
    std::vector<char> normalized(normalized_size(script) + normalize_scratch);
    std::vector<ShiftPlan> plans;
    for (const Mode& mode : modes)
        plans.push_back(mode.plan);
    std::vector<std::vector<double>> times(plans.size()), ratios(plans.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < plans.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            std::string_view text = script;
            if (lf)
                text = {normalized.data(),
                    static_cast<std::size_t>(
                        normalize_line_breaks(script, normalized.data()) - normalized.data())};
            const ShiftResult result = shift_positions(text, plans[i]);
            times[i].push_back(bench::seconds_since(start));
            ratios[i].push_back(times[i].back() / times[0].back());
            if (result.failure)
                std::printf("failed: %s\n", result.failure->message.c_str());
        }
    }
    std::vector<ModeTime> medians;
    for (std::size_t i = 0; i < plans.size(); ++i)
        medians.push_back({bench::median(times[i]), bench::median(ratios[i])});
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
    const std::vector<ModeTime> crlf_times = time_modes(crlf_script, false);
    const std::vector<ModeTime> lf_times = time_modes(lf_script, true);
    std::printf("%-18s  CR LF (%.1f MB)       LF, made CR LF (%.1f MB)\n", "",
        static_cast<double>(crlf_script.size()) / 1e6, static_cast<double>(lf_script.size()) / 1e6);
    for (std::size_t i = 0; i < std::size(modes); ++i) {
        std::printf("%-18s  median %.3f s %.2fx   median %.3f s %.2fx\n", modes[i].name,
            crlf_times[i].seconds, crlf_times[i].to_plain, lf_times[i].seconds, lf_times[i].to_plain);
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
