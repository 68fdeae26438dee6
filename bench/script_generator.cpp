/*
 * Builds a script in memory line by line, in blocks of five where a line's place in its block
 * decides its kind. One generator, seeded once, is passed by reference through the helpers, so
 * each draw affects the ones after it. Adding, dropping or reordering a draw therefore changes the
 * rest of the script for a given seed.
 */
#include "script_generator.h"

#include <array>
#include <charconv>
#include <random>

namespace kelvadrin::bench {
namespace {

constexpr std::array<const char*, 6> templates = {
    "StaticObjects/Rock_07",
    "StaticObjects/Tree_Pine_02",
    "Vehicles/Jeep",
    "Buildings/Bunker_A",
    "Props/Crate_small",
    "Props/Fence_long",
};

// Draws the signed whole part first and then digit by digit, so -12 with the digits 5 and 0 gives
// "-12.50". The fraction comes on top of the range: 2048 can become 2048.999999.
void append_coordinate(std::string& out, std::mt19937& rng, int range, int decimals)
{
    std::uniform_int_distribution<int> whole(-range, range);
    std::uniform_int_distribution<int> digit(0, 9);
    char buffer[16];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, whole(rng)).ptr);
    if (decimals > 0)
        out += '.';
    for (int i = 0; i < decimals; ++i)
        out += static_cast<char>('0' + digit(rng));
}

// X/Y/Z of a place on the generated map.
void append_position(std::string& out, std::mt19937& rng, std::uniform_int_distribution<int>& decimals)
{
    append_coordinate(out, rng, 2048, decimals(rng));
    out += '/';
    append_coordinate(out, rng, 200, decimals(rng));
    out += '/';
    append_coordinate(out, rng, 2048, decimals(rng));
}

// The line that stands in for the layer line of block `block`, if any.
void append_map_line(
    std::string& script, std::mt19937& rng, std::size_t block, std::uniform_int_distribution<int>& decimals)
{
    if (block % 20 == 0) {
        script += "CombatArea.addAreaPoint ";
        append_coordinate(script, rng, 2048, decimals(rng));
        script += '/';
        append_coordinate(script, rng, 2048, decimals(rng));
    } else {
        script += "ObjectTemplate.position ";
        append_position(script, rng, decimals);
    }
}

} // namespace

std::string make_script(std::size_t lines, unsigned seed, std::string_view line_break, MapLines map_lines)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(templates.size()) - 1);
    std::uniform_int_distribution<int> decimals(1, 6);
    std::string script;
    // An estimate per line that spares regrowth; the string still grows if the lines run longer.
    script.reserve(lines * 36);
    for (std::size_t i = 0; i < lines; ++i) {
        switch (i % 5) {
        case 0:
            script += "Object.create ";
            script += templates[static_cast<std::size_t>(pick(rng))];
            break;
        case 1:
        case 3:
            script += "Object.absolutePosition ";
            append_position(script, rng, decimals);
            break;
        case 2:
            script += "Object.rotation ";
            append_coordinate(script, rng, 180, decimals(rng));
            script += "/0/0";
            break;
        default:
            if (map_lines == MapLines::with && i / 5 % 10 == 0)
                append_map_line(script, rng, i / 5, decimals);
            else
                script += "Object.layer 1";
            break;
        }
        script += line_break;
    }
    return script;
}

} // namespace kelvadrin::bench
