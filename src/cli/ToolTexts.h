// Everything kelvadrin-shift says in its own words: the usage line, --help,
// the usage errors and what -v tells. A failing line or file is told in the
// words of the core and the file library.
#pragma once

#include "headings.h"
#include "shift_counts.h"
#include "variables.h"

#include <string>
#include <string_view>

namespace kelvadrin::cli {

inline constexpr std::string_view program_name = "kelvadrin-shift";
inline constexpr std::string_view usage_line
    = "usage: kelvadrin-shift [--by DX/DY/DZ] [--turn DEGREES [--about X/Z]] "
      "[--within X1/Z1/X2/Z2 | --whole-map] [--keep-line-breaks] [--output FILE | --in-place] [FILE...]";
// Follows the usage line.
inline constexpr std::string_view help_text = R"(
Moves every object an object script places: each "Object.absolutePosition X/Y/Z"
line gets DX, DY and DZ added, exactly as the Kelvadrin window does it, and so
does the declaration "var NAME = X/Y/Z" of a position named by a variable
("Object.absolutePosition NAME"). With --turn, the objects are first turned
about a point with their headings: the first number of "Object.rotation H/P/R"
is the heading, and a larger one turns an object clockwise seen from above
(x to the right, z upward). With no FILE, or FILE "-", reads standard input.
The result goes to standard output unless --output or --in-place says
otherwise. If any input fails, nothing is written. A file is replaced by a new one written whole beside it, never
rewritten in place: where its folder takes no new file, or another program
changed it since it was read, nothing is written.

  --by DX/DY/DZ      the offsets, "." as the decimal point
  --within X1/Z1/X2/Z2
                     move only what stands within this area of the ground
                     plane: x from X1 to X2 and z from Z1 to Z2, bounds
                     included, the corners in either order ("." as above);
                     the objects and the ambient sounds
                     ("ObjectTemplate.position X/Y/Z"), not the combat area
  --whole-map        move the whole map: the combat area's points
                     ("CombatArea.addAreaPoint X/Z") and every ambient sound
                     with the objects; not with --within
  --turn DEGREES     turn the objects clockwise seen from above, about the
                     point of --about, before the offsets are added: x and z
                     and the heading (the first number of "Object.rotation"),
                     nothing else
  --about X/Z        the point to turn about; by default the centre of the
                     area of --within
  --keep-line-breaks each line keeps its own line break (LF, CR LF or CR) and
                     a last line without one stays so, so that a diff shows
                     only the moved lines; without it every line ends in
                     CR LF, as the window saves a script
  -o, --output FILE  write the result to FILE (one input only)
  -i, --in-place     replace each FILE by its result
  -v, --verbose      tell how many lines of each input were shifted (and
                     objects and headings turned), and which positions held
                     in variables, and headings, were left as they are
  --help, --version  show this text, or the version

Examples:
  kelvadrin-shift --by 10/0.5/-24.12 -o moved.con outpost.con
  kelvadrin-shift --by 0/0/250 --within 400/-300/700/-100 -i north.con
  kelvadrin-shift --by 512/0/512 --whole-map -i maps/north.con maps/south.con
  kelvadrin-shift --by 0/0/250 --within 400/-300/700/-100 -i --keep-line-breaks \
      level/*.con level/GameModes/*/*/*.con
  kelvadrin-shift --turn 90 --by 200/0/0 --within 300/250/620/520 -i ridge.con

Exit status: 0 done, 1 a line or a file failed, 2 a usage error.
)";

// The usage errors, each said before the usage line.
[[nodiscard]] std::string unknown_option(std::string_view argument); // "unknown option '-x'"
[[nodiscard]] std::string takes_no_value(std::string_view option); // "--verbose takes no value"
[[nodiscard]] std::string needs_value(std::string_view option); // "--by needs a value"
[[nodiscard]] std::string given_twice(std::string_view option); // "--within may be given only once"
inline constexpr std::string_view missing_offsets = "missing --by DX/DY/DZ or --turn DEGREES";
// What the values of --by and --within hold.
inline constexpr std::string_view offsets_wanted = "three offsets joined by '/', like 10/0.5/-24.12";
inline constexpr std::string_view corners_wanted
    = "four numbers X1/Z1/X2/Z2 joined by '/', like -100/-50/400/250.5";
inline constexpr std::string_view pivot_wanted = "two numbers X/Z joined by '/', like 512/-210.5";
// "--by needs three offsets joined by '/', like 10/0.5/-24.12, not '1/2'".
[[nodiscard]] std::string needs_numbers(
    std::string_view option, std::string_view wanted, std::string_view text);
// "--by: 'x' is not a valid floating point value".
[[nodiscard]] std::string not_a_number(std::string_view option, std::string_view number);
inline constexpr std::string_view output_and_in_place = "--output and --in-place cannot be used together";
inline constexpr std::string_view in_place_needs_files = "--in-place needs files, not standard input";
inline constexpr std::string_view output_takes_one = "--output takes a single input";
inline constexpr std::string_view several_need_in_place = "several input files need --in-place";
inline constexpr std::string_view whole_map_and_within
    = "--whole-map moves the whole map, its playable area with it, and --within only what stands "
      "in the area: give one of them";
inline constexpr std::string_view about_needs_turn = "--about needs --turn DEGREES";
inline constexpr std::string_view turn_needs_pivot
    = "--turn needs --about X/Z, the point to turn about, or --within, whose centre it then is";

inline constexpr std::string_view unreadable_input_message = "Cannot read standard input";
inline constexpr std::string_view out_of_memory_text = "out of memory";

// What a run did to the objects, for -v's words: shifted, turned, or both.
struct RunKind {
    bool turned = false;
    bool shifted = true;
    bool within_area = false;
    bool whole_map = false;
};

// What -v tells of a script: "12 position lines shifted, 3 left outside the
// area; 4 area points and 1 sound position shifted; 2 variable declarations
// shifted, 0 left outside the area", with a turn "turned and shifted" and
// the objects and headings turned; the parts on the area, the whole map,
// the sounds and the variables only where they count.
[[nodiscard]] std::string shifted_summary(
    const ShiftCounts& counts, const RunKind& run, bool names_variables);

// Why a position held in a variable was left as it is, the variable named
// as the console shows it.
[[nodiscard]] std::string left_message(const LeftPosition& left, std::string_view name);
// Why a turn left a heading as it was; an empty name is "this object".
[[nodiscard]] std::string left_message(const LeftHeading& left, std::string_view name);

} // namespace kelvadrin::cli
