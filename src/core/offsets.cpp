/*
 * Adds a fixed offset per axis to the coordinates a line holds. The constructor reads the texts
 * once, and move applies the stored reads to line after line, going through fail when an axis
 * cannot be moved.
 */
#include "offsets.h"

#include "messages.h"
#include "plan.h"

#include <utility>

namespace kelvadrin {

Offsets::Offsets(OffsetTexts texts, char separator)
    : texts_(std::move(texts))
{
    // A text that is not a number raises nothing here; its failed read matters only once a line
    // holds that axis.
    for (std::size_t axis = 0; axis < texts_.size(); ++axis)
        reads_[axis] = read_number(texts_[axis], separator);
}

bool Offsets::move(LineKind, Coordinates& coordinates, ShiftFailure& failure) const
{
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const auto bit = static_cast<std::uint8_t>(1U << axis);
        if ((coordinates.axes & bit) == 0)
            continue;
        if (!reads_[axis].ok)
            return fail(axis, failure);
        double& value = coordinates.values[axis];
        if (!store_double(static_cast<Extended>(value) + reads_[axis].value, value))
            return fail(3, failure);
    }
    // Reached only when every held axis succeeded; after a failure, earlier axes may already hold
    // their new values.
    coordinates.rewritten |= coordinates.axes;
    return true;
}

bool Offsets::fail(std::size_t axis, ShiftFailure& failure) const
{
    if (axis < 3) {
        failure.message = invalid_number_message(texts_[axis]);
        failure.given = offset_inputs[axis];
    } else {
        failure.message = overflow_message;
    }
    return false;
}

} // namespace kelvadrin
