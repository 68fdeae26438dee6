#include "ToolTexts.h"

#include "messages.h"

namespace kelvadrin::cli {
namespace {

// "2 position lines", "1 area point".
std::string counted(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

} // namespace

std::string unknown_option(std::string_view argument)
{
    return "unknown option '" + std::string(argument) + "'";
}

std::string takes_no_value(std::string_view option)
{
    return std::string(option) + " takes no value";
}

std::string needs_value(std::string_view option)
{
    return std::string(option) + " needs a value";
}

std::string given_twice(std::string_view option)
{
    return std::string(option) + " may be given only once";
}

std::string needs_numbers(std::string_view option, std::string_view wanted, std::string_view text)
{
    return std::string(option) + " needs " + std::string(wanted) + ", not '" + std::string(text) + "'";
}

std::string not_a_number(std::string_view option, std::string_view number)
{
    return std::string(option) + ": " + invalid_number_message(number);
}

std::string shifted_summary(const ShiftCounts& counts, bool within_area, bool whole_map, bool names_variables)
{
    std::string text = counted(counts.shifted_lines, "position line", "position lines") + " shifted";
    if (within_area)
        text += ", " + std::to_string(counts.position_lines_outside) + " left outside the area";
    if (whole_map) {
        text += "; " + counted(counts.shifted_area_points, "area point", "area points") + " and "
            + counted(counts.shifted_sound_positions, "sound position", "sound positions") + " shifted";
    }
    if (names_variables) {
        text += "; " + counted(counts.shifted_declarations, "variable declaration", "variable declarations")
            + " shifted";
        if (within_area)
            text += ", " + std::to_string(counts.declarations_outside) + " left outside the area";
    }
    return text;
}

std::string left_message(const LeftPosition& left, std::string_view name)
{
    const std::string named(name);
    switch (left.reason) {
    case LeftPosition::Reason::undeclared:
        return named + " is not declared in this script; the position is left as it is";
    case LeftPosition::Reason::not_numbers:
        return named + " is not declared with numbers; left as it is";
    case LeftPosition::Reason::mixed_kinds:
        return named + " is used both as a position and as an area point; left as it is";
    case LeftPosition::Reason::used_otherwise:
        return named + " is used both as a position and by line " + std::to_string(left.other_line + 1)
            + ", which does not move; left as it is";
    }
    return {};
}

} // namespace kelvadrin::cli
