// What "Start" is asked to do, read from the form's fields and ticks: one
// reading for the opened script and for a level's scripts, and for what the
// map previews.
#pragma once

#include "FormView.h"
#include "plan.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kelvadrin::form {

// The offsets, the corners while "Nur im Bereich" is ticked, and the turn
// when "Drehung" holds an angle (an empty one turns nothing), with the
// user's decimal separator; nothing when a field holds a character 8-bit
// text lacks, or when the turn has no pivot (no pivot typed and no area),
// which is then shown with the focus on its field. Whether the texts are
// numbers is the shift's to find.
[[nodiscard]] std::optional<ShiftPlan> read_start_plan(FormView& view);

// The centre of the area whose corners the texts give, as the pivot's
// fields show it greyed while empty; nothing while a corner is no number.
[[nodiscard]] std::optional<PivotTexts> centre_texts(const CornerTexts& corners, char separator);

// The pivot "Start" turns about, of the pivot fields' texts: none where
// both are empty, for the area's centre; a field left empty takes the
// centre's coordinate, as it shows it. `missing` names the first field left
// empty where there is no area to take it from.
struct PivotReading {
    std::optional<PivotTexts> pivot;
    std::optional<Field> missing;
};
[[nodiscard]] PivotReading read_pivot(
    const PivotTexts& typed, const std::optional<CornerTexts>& corners, char separator);

// Whether a field's text counts as left empty: nothing but blanks.
[[nodiscard]] bool left_empty(std::string_view text) noexcept;

// The fields' texts, quietly: nothing when one holds a character 8-bit text
// lacks (what the map and the greyed pivot show, where "Start" would say so).
template <std::size_t Count>
[[nodiscard]] std::optional<std::array<std::string, Count>> mapped_texts(
    FormView& view, const std::array<Field, Count>& fields)
{
    std::array<std::string, Count> texts;
    for (std::size_t i = 0; i < Count; ++i) {
        ControlText text = view.field_text(fields[i]);
        if (text.unmappable)
            return std::nullopt;
        texts[i] = std::move(text.bytes);
    }
    return texts;
}

} // namespace kelvadrin::form
