/*
 * Turns the form's fields and ticks into the plan that "Start" carries out, and settles which
 * pivot a turn uses. read_start_plan reads the fields in stages and stops at the first it cannot
 * use, with the focus there and an error shown. read_pivot and centre_texts touch no window and
 * report through their results alone, so a preview can share them without raising a dialog.
 */
#include "StartPlan.h"

#include "extended.h"
#include "messages.h"
#include "number_write.h"

#include <string>
#include <utility>

namespace kelvadrin::form {
namespace {

// The fields' texts in order; nothing once one holds a character 8-bit text
// lacks, which is then shown with the focus on its field.
template <std::size_t Count>
bool read_fields(
    FormView& view, std::array<std::string, Count>& texts, const std::array<Field, Count>& fields)
{
    for (std::size_t i = 0; i < Count; ++i) {
        const Field field = fields[i];
        ControlText text = view.field_text(field);
        if (const auto& bad = text.unmappable) {
            view.focus_field(field);
            view.show_error({unmappable_message(row_of(field).caption, bad->character)});
            return false;
        }
        texts[i] = std::move(text.bytes);
    }
    return true;
}

std::string pivot_needed()
{
    return pivot_needed_message(row_of(Field::turn_angle).caption, row_of(Field::pivot_x).caption,
        row_of(Field::pivot_z).caption, row_of(Option::area).caption);
}

} // namespace

// An empty text and one of blanks alone both give npos; " 0" does not, so a typed zero counts as
// filled in.
bool left_empty(std::string_view text) noexcept
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

std::optional<PivotTexts> centre_texts(const CornerTexts& corners, char separator)
{
    const std::optional<Area> area = Area::read(corners, separator);
    if (!area)
        return std::nullopt;
    const ExtendedPrecision precision;
    const std::array<Extended, 2> centre = centre_of(*area);
    PivotTexts texts;
    for (std::size_t axis = 0; axis < texts.size(); ++axis) {
        double value = 0;
        // One coordinate that cannot be stored drops the whole centre, so callers get both texts
        // or none.
        if (!store_double(centre[axis], value))
            return std::nullopt;
        texts[axis] = write_number(value, separator);
    }
    return texts;
}

PivotReading read_pivot(const PivotTexts& typed, const std::optional<CornerTexts>& corners, char separator)
{
    const bool empty[] = {left_empty(typed[0]), left_empty(typed[1])};
    if (!corners) {
        for (std::size_t axis = 0; axis < typed.size(); ++axis) {
            if (empty[axis])
                return {std::nullopt, pivot_fields[axis]};
        }
        return {typed, std::nullopt};
    }
    // Neither pivot nor missing field: the plan then turns about the area's centre, and no text of
    // it is needed here.
    if (empty[0] && empty[1])
        return {};
    PivotTexts pivot = typed;
    // Corners that are no numbers fail "Start" before the pivot is needed.
    const std::optional<PivotTexts> centre = centre_texts(*corners, separator);
    // Typed {"12", ""} with the centre {"40", "60"} gives {"12", "60"}; without a centre the blank
    // becomes an empty text.
    for (std::size_t axis = 0; axis < pivot.size(); ++axis) {
        if (empty[axis])
            pivot[axis] = centre ? (*centre)[axis] : std::string();
    }
    return {std::move(pivot), std::nullopt};
}

std::optional<ShiftPlan> read_start_plan(FormView& view)
{
    OffsetTexts offsets;
    std::optional<CornerTexts> corners;
    std::array<std::string, 1> angle;
    // The order decides which field is complained about, as || stops at the first failure.
    // emplace() runs only while the area is ticked, so empty corners mean "no area" from here on.
    if (!read_fields(view, offsets, offset_fields)
        || (view.area_ticked() && !read_fields(view, corners.emplace(), corner_fields))
        || !read_fields(view, angle, std::array{Field::turn_angle}))
        return std::nullopt;
    const char separator = view.decimal_separator();
    // Without an angle the pivot fields are not even read, so nothing typed there can stop
    // "Start".
    if (left_empty(angle[0]))
        return ShiftPlan(std::move(offsets), std::move(corners), view.whole_map_ticked(), separator);
    PivotTexts typed;
    if (!read_fields(view, typed, pivot_fields))
        return std::nullopt;
    // Must come before the corners are moved into the plan below.
    PivotReading pivot = read_pivot(typed, corners, separator);
    if (pivot.missing) {
        view.focus_field(*pivot.missing);
        view.show_error({pivot_needed()});
        return std::nullopt;
    }
    return ShiftPlan(std::move(offsets), std::move(corners),
        TurnTexts{std::move(angle[0]), std::move(pivot.pivot)}, view.whole_map_ticked(), separator);
}

} // namespace kelvadrin::form
