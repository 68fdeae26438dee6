// What "Start" is asked to do, read from the form's fields and ticks: one
// reading for the opened script and for a level's scripts.
#pragma once

#include "FormView.h"
#include "plan.h"

#include <optional>

namespace kelvadrin::form {

// The offsets, and the corners while "Nur im Bereich" is ticked, with the
// user's decimal separator; nothing when a field holds a character 8-bit
// text lacks, which is then shown with the focus on its field. Whether the
// texts are numbers is the shift's to find.
[[nodiscard]] std::optional<ShiftPlan> read_start_plan(FormView& view);

} // namespace kelvadrin::form
