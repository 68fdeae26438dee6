/*
 * Turns places about a pivot, and headings by the same angle. Construction reads the angle,
 * settles the pivot from texts or an area's centre, and works out the sine and cosine once for all
 * lines. move() then checks the angle and sends rotation lines to turn_heading, other kinds to
 * turn_place. An unreadable angle or pivot is reported only there, by the line that needs it.
 */
#include "turn.h"

#include "messages.h"
#include "plan.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace kelvadrin {
namespace {

// A result this much smaller than the terms it was summed from is their
// rounding, not a value: four units in the last place of a double.
constexpr Extended rounding_of_inputs = 0x1p-50L;

// With terms adding up to 128 the limit is 128 * 2^-50, about 1.1e-13, so a leftover of 1.42e-14
// becomes 0 while 0.001 stays.
Extended zero_within(Extended value, Extended magnitude) noexcept
{
    return std::fabs(value) <= magnitude * rounding_of_inputs ? Extended{0} : value;
}

// The degrees brought into (-180, 180]; fmod and the additions of 360 are exact.
Extended half_turn(Extended degrees) noexcept
{
    // fmod keeps the sign, so one step of 360 is enough: 270 becomes -90, 540 becomes 180, and
    // -180 becomes 180 because the lower bound is excluded.
    Extended within = std::fmod(degrees, Extended{360});
    if (within > 180)
        within -= 360;
    else if (within <= -180)
        within += 360;
    return within;
}

} // namespace

Turn::Turn(std::string angle, PivotTexts texts, std::array<NumberRead, 2> pivot, char separator)
    : angle_text_(std::move(angle))
    , pivot_texts_(std::move(texts))
    , angle_(read_number(angle_text_, separator))
    , pivot_(pivot)
{
    if (!angle_.ok)
        return;
    const ExtendedPrecision precision;
    degrees_ = half_turn(angle_.value);
    // Quarter turns exactly: the sine of a rounded pi / 2 is not 1.
    if (degrees_ == 0 || degrees_ == 90 || degrees_ == 180 || degrees_ == -90) {
        cos_ = degrees_ == 0 ? 1 : degrees_ == 180 ? -1 : 0;
        sin_ = degrees_ == 90 ? 1 : degrees_ == -90 ? -1 : 0;
    } else {
        const Extended radians = degrees_ * (std::numbers::pi_v<Extended> / 180);
        cos_ = std::cos(radians);
        sin_ = std::sin(radians);
    }
}

// The pivot is passed on as a copy: arguments have no fixed order of evaluation, so moving it
// could empty the texts before they are read.
Turn::Turn(std::string angle, PivotTexts pivot, char separator)
    : Turn(std::move(angle), pivot, {read_number(pivot[0], separator), read_number(pivot[1], separator)},
        separator)
{
}

Turn::Turn(std::string angle, const Area& area, char separator)
    : Turn(std::move(angle), {}, {}, separator)
{
    if (area.bad_corner())
        return; // the area fails every line that needs the pivot first
    const std::array<Extended, 2> centre = centre_of(area);
    pivot_ = {NumberRead{centre[0], true}, NumberRead{centre[1], true}};
}

std::optional<Extended> Turn::degrees() const noexcept
{
    return angle_.ok ? std::optional(degrees_) : std::nullopt;
}

std::optional<std::array<Extended, 2>> Turn::pivot() const noexcept
{
    if (!pivot_[0].ok || !pivot_[1].ok)
        return std::nullopt;
    return std::array{pivot_[0].value, pivot_[1].value};
}

bool Turn::move(LineKind kind, Coordinates& coordinates, ShiftFailure& failure) const
{
    if (!angle_.ok)
        return fail(angle_text_, PlanInput::turn_angle, failure);
    return kind == LineKind::rotation ? turn_heading(coordinates, failure) : turn_place(coordinates, failure);
}

// Needs no pivot, so a heading turns even when the pivot can't be read: 170 turned by 20 gives
// 190, stored as -170.
bool Turn::turn_heading(Coordinates& coordinates, ShiftFailure& failure) const
{
    double& heading = coordinates.values[0];
    const Extended turned = half_turn(heading + degrees_);
    if (!store_double(zero_within(turned, std::fabs(heading) + std::fabs(degrees_)), heading)) {
        failure.message = overflow_message;
        return false;
    }
    coordinates.rewritten |= Coordinates::x;
    return true;
}

bool Turn::turn_place(Coordinates& coordinates, ShiftFailure& failure) const
{
    for (std::size_t axis = 0; axis < 2; ++axis) {
        if (!pivot_[axis].ok)
            return fail(pivot_texts_[axis], pivot_inputs[axis], failure);
    }
    const Extended px = pivot_[0].value;
    const Extended pz = pivot_[1].value;
    // Both distances are taken before either result is stored, so z is worked out from the old x.
    // Turning (10, 30) by 90 about (10, 20) gives dx 0 and dz 10, hence (20, 20).
    const Extended dx = coordinates.values[0] - px;
    const Extended dz = coordinates.values[2] - pz;
    const Extended x = px + dx * cos_ + dz * sin_;
    const Extended z = pz - dx * sin_ + dz * cos_;
    const Extended x_terms = std::fabs(px) + std::fabs(dx * cos_) + std::fabs(dz * sin_);
    const Extended z_terms = std::fabs(pz) + std::fabs(dx * sin_) + std::fabs(dz * cos_);
    if (!store_double(zero_within(x, x_terms), coordinates.values[0])
        || !store_double(zero_within(z, z_terms), coordinates.values[2])) {
        failure.message = overflow_message;
        return false;
    }
    // The height stays unmarked, so the writer keeps a position's own text for it.
    coordinates.rewritten |= Coordinates::x | Coordinates::z;
    return true;
}

bool Turn::fail(const std::string& text, PlanInput input, ShiftFailure& failure) const
{
    failure.message = invalid_number_message(text);
    failure.given = input;
    return false;
}

std::array<Extended, 2> centre_of(const Area& area) noexcept
{
    return {(area.min_x() + area.max_x()) / 2, (area.min_z() + area.max_z()) / 2};
}

} // namespace kelvadrin
