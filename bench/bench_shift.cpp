// Times the core's shift of generated scripts and reports its peak memory.
#include "peak_memory.h"
#include "script_generator.h"
#include "shift.h"
#include "timing.h"

#include <cstdio>

using namespace kelvadrin;

int main()
{
    for (const std::size_t lines : {100'000UL, 1'000'000UL}) {
        const std::string script = bench::make_script(lines);
        const std::size_t before = bench::peak_memory_bytes();
        std::size_t shifted = 0;
        const double seconds = bench::median_seconds(7, [&] {
            const ShiftResult result = shift_positions(script, {"10,5", "-0,25", "1024"}, ',');
            shifted = result.shifted_lines;
        });
        const double growth
            = static_cast<double>(bench::peak_memory_bytes()) / static_cast<double>(script.size());
        std::printf("core shift: %7zu lines, %5.1f MB, %6zu position lines: median %.3f s"
                    " (peak memory %.1fx the script; %.1fx before the shift)\n",
            lines, static_cast<double>(script.size()) / 1e6, shifted, seconds, growth,
            static_cast<double>(before) / static_cast<double>(script.size()));
    }
}
