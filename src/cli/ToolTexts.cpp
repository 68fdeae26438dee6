/*
 * Builds the wording of the tool's messages as plain strings, from option names, counts and the
 * reasons why something was left alone. The usage messages each join an option with a fixed
 * phrase, while the summary grows clause by clause according to the kind of run. The functions
 * share no state and write nothing, so they can be called in any order. The results carry no
 * program name or line end; the reporting functions in ShiftTool.cpp add these.
 */
#include "ToolTexts.h"

#include "messages.h"

namespace kelvadrin::cli {
namespace {

// "2 position lines", "1 area point".
std::string counted(std::size_t count, std::string_view one, std::string_view many)
{
    // Just 1 takes the singular, so a count of 0 gives "0 position lines".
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

// Clauses are appended in a fixed order: position lines, objects and headings, area points and
// sounds, declarations. With 2 lines shifted and 3 outside an area, the text starts "2 position
// lines shifted, 3 left outside the area".
std::string shifted_summary(const ShiftCounts& counts, const RunKind& run, bool names_variables)
{
    // Without a turn the word is "shifted" whatever run.shifted says; a turn with offsets gives
    // "turned and shifted", a turn alone "turned". The later clauses on sounds, area points and
    // declarations reuse it.
    const std::string moved = !run.turned ? "shifted" : run.shifted ? "turned and shifted" : "turned";
    std::string text = counted(counts.shifted_lines, "position line", "position lines") + ' ' + moved;
    if (run.within_area)
        text += ", " + std::to_string(counts.position_lines_outside) + " left outside the area";
    if (run.turned) {
        text += "; " + counted(counts.turned_objects, "object", "objects") + " and "
            + counted(counts.turned_headings, "heading", "headings") + " turned";
    }
    // A whole-map run names both counts even when they are 0; other runs mention sound positions
    // only if some moved.
    if (run.whole_map) {
        text += "; " + counted(counts.shifted_area_points, "area point", "area points") + " and "
            + counted(counts.shifted_sound_positions, "sound position", "sound positions") + ' ' + moved;
    } else if (counts.shifted_sound_positions > 0) {
        text += "; " + counted(counts.shifted_sound_positions, "sound position", "sound positions") + ' '
            + moved;
    }
    // Decided by whether the script names positions by variables, not by the count, so "0 variable
    // declarations" can appear and show that none moved.
    if (names_variables) {
        text += "; " + counted(counts.shifted_declarations, "variable declaration", "variable declarations")
            + ' ' + moved;
        if (run.within_area)
            text += ", " + std::to_string(counts.declarations_outside) + " left outside the area";
    }
    return text;
}

// The name comes separately from left.name because the caller has already converted it for the
// console.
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
    case LeftPosition::Reason::used_by_rotation:
        return named + " is used both as a position and as a heading by line "
            + std::to_string(left.other_line + 1) + "; left as it is";
    }
    // Reached only for a value outside the cases above, as each of them returns.
    return {};
}

std::string left_message(const LeftHeading& left, std::string_view name)
{
    // A heading may come without a name, and the sentence then starts with "this object".
    const std::string named = name.empty() ? "this object" : std::string(name);
    // Worked out for every reason, but only some_stay and used_otherwise put it in their text; for
    // the others its value has no effect.
    const std::string other = std::to_string(left.other_line + 1);
    switch (left.reason) {
    case LeftHeading::Reason::no_rotation:
        return named + " has no Object.rotation line: its position turned, and no heading was added";
    case LeftHeading::Reason::no_position:
        return named + " has a rotation but no position; its heading is left as it is";
    case LeftHeading::Reason::split:
        return named + " has positions inside and outside the area; its heading is left as it is";
    case LeftHeading::Reason::undeclared:
        return named + " is not declared in this script; the heading is left as it is";
    case LeftHeading::Reason::not_numbers:
        return named + " is not declared with numbers; the heading is left as it is";
    case LeftHeading::Reason::some_stay:
        return named + " is the heading of objects that turn and of one that does not (line " + other
            + "); left as it is";
    case LeftHeading::Reason::used_otherwise:
        return named + " is used both as a heading and by line " + other
            + ", which does not move; left as it is";
    }
    return {};
}

} // namespace kelvadrin::cli
