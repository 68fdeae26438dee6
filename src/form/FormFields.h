// The form's fields and ticks, one row each: what both windows and the
// tests' fake view know of them. A row names the field's control and its
// caption's control in the stored layout (src/app/Unit1.ui, which says
// where each stands and in which order the Tab key reaches them), its
// caption, when it takes input, whether it shows and the number of a plan
// it holds. A new field is a row here and its place in the stored layout.
// scripts/stored-layout.py reads the rows too, for the Win32 layout: keep
// each row as the others are written.
#pragma once

#include "plan_input.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace kelvadrin::form {

// The single-line fields: the numbers "Start" reads, and the echoes, which
// show the last coordinates it read.
enum class Field {
    offset_x,
    offset_y,
    offset_z,
    corner_x1,
    corner_z1,
    corner_x2,
    corner_z2,
    turn_angle,
    pivot_x,
    pivot_z,
    echo_x,
    echo_y,
    echo_z
};

// When a field and its caption take input.
enum class Enabled {
    always,
    with_area, // while "Nur im Bereich" is ticked
};

struct FieldRow {
    Field id;
    std::string_view edit; // the field's control
    std::string_view label; // its caption's control; none for a field without a caption
    std::string_view caption; // UTF-8
    Enabled enabled;
    bool shown; // the echoes are hidden
    std::optional<PlanInput> input; // the number of a plan it holds
};

// In the order of Field.
inline constexpr FieldRow field_rows[] = {
    {Field::offset_x, "Edit1", "Label1", "Wert 1", Enabled::always, true, PlanInput::offset_x},
    {Field::offset_y, "Edit2", "Label2", "Wert 2", Enabled::always, true, PlanInput::offset_y},
    {Field::offset_z, "Edit3", "Label3", "Wert 3", Enabled::always, true, PlanInput::offset_z},
    {Field::corner_x1, "Edit7", "Label4", "X von", Enabled::with_area, true, PlanInput::corner_x1},
    {Field::corner_z1, "Edit8", "Label5", "Z von", Enabled::with_area, true, PlanInput::corner_z1},
    {Field::corner_x2, "Edit9", "Label6", "X bis", Enabled::with_area, true, PlanInput::corner_x2},
    {Field::corner_z2, "Edit10", "Label7", "Z bis", Enabled::with_area, true, PlanInput::corner_z2},
    {Field::turn_angle, "Edit11", "Label8", "Drehung", Enabled::always, true, PlanInput::turn_angle},
    {Field::pivot_x, "Edit12", "Label9", "Drehpunkt X", Enabled::always, true, PlanInput::pivot_x},
    {Field::pivot_z, "Edit13", "Label10", "Drehpunkt Z", Enabled::always, true, PlanInput::pivot_z},
    {Field::echo_x, "Edit5", "", "", Enabled::always, false, std::nullopt},
    {Field::echo_y, "Edit4", "", "", Enabled::always, false, std::nullopt},
    {Field::echo_z, "Edit6", "", "", Enabled::always, false, std::nullopt},
};
inline constexpr std::size_t field_count = std::size(field_rows);

[[nodiscard]] constexpr const FieldRow& row_of(Field field) noexcept
{
    return field_rows[static_cast<std::size_t>(field)];
}

// The two ticks "Start" reads besides the fields.
enum class Option { area, whole_map };

struct OptionRow {
    Option id;
    std::string_view check_box; // its control
    std::string_view caption; // UTF-8
};

// In the order of Option.
inline constexpr OptionRow option_rows[] = {
    {Option::area, "CheckBox1", "Nur im Bereich"},
    {Option::whole_map, "CheckBox2", "Ganze Karte (Kampfgebiet und Klänge)"},
};

[[nodiscard]] constexpr const OptionRow& row_of(Option option) noexcept
{
    return option_rows[static_cast<std::size_t>(option)];
}

namespace rows {

constexpr bool in_order() noexcept
{
    for (std::size_t i = 0; i < field_count; ++i) {
        if (field_rows[i].id != static_cast<Field>(i))
            return false;
    }
    for (std::size_t i = 0; i < std::size(option_rows); ++i) {
        if (option_rows[i].id != static_cast<Option>(i))
            return false;
    }
    return true;
}
static_assert(in_order(), "the rows stand in the order of their ids");

constexpr std::optional<Field> field_holding(PlanInput input) noexcept
{
    for (const FieldRow& row : field_rows) {
        if (row.input == input)
            return row.id;
    }
    return std::nullopt;
}

template <std::size_t Count> constexpr bool all_held(const std::array<PlanInput, Count>& inputs) noexcept
{
    for (const PlanInput input : inputs) {
        if (!field_holding(input))
            return false;
    }
    return true;
}
static_assert(all_held(offset_inputs) && all_held(corner_inputs) && all_held(pivot_inputs)
        && field_holding(PlanInput::turn_angle),
    "every number of a plan has its field");

template <std::size_t Count>
constexpr std::array<Field, Count> fields_of(const std::array<PlanInput, Count>& inputs) noexcept
{
    std::array<Field, Count> fields{};
    for (std::size_t i = 0; i < Count; ++i)
        fields[i] = *field_holding(inputs[i]);
    return fields;
}

constexpr std::size_t input_count() noexcept
{
    std::size_t count = 0;
    for (const FieldRow& row : field_rows)
        count += row.input.has_value();
    return count;
}

} // namespace rows

// The fields of the offsets (x, y, z), of the corners (x1, z1, x2, z2) and
// of the turn's pivot (x, z); the turn's angle is Field::turn_angle, in
// degrees clockwise seen from above, none when empty.
inline constexpr std::array<Field, 3> offset_fields = rows::fields_of(offset_inputs);
inline constexpr std::array<Field, 4> corner_fields = rows::fields_of(corner_inputs);
inline constexpr std::array<Field, 2> pivot_fields = rows::fields_of(pivot_inputs);
// Where "Start" shows the coordinates it read: x, y, z.
inline constexpr std::array<Field, 3> echo_fields{Field::echo_x, Field::echo_y, Field::echo_z};

// The fields whose numbers "Start" reads, in the order of the rows.
inline constexpr std::array<Field, rows::input_count()> input_fields = [] {
    std::array<Field, rows::input_count()> fields{};
    std::size_t next = 0;
    for (const FieldRow& row : field_rows) {
        if (row.input)
            fields[next++] = row.id;
    }
    return fields;
}();

// The field that holds the number.
[[nodiscard]] constexpr Field field_of(PlanInput input) noexcept
{
    return *rows::field_holding(input);
}

} // namespace kelvadrin::form
