// The area of the ground plane that an edit is limited to, as the user gave
// its corners: the one rule of what lies within it, for "Start", the tool
// and the map.
#pragma once

#include "extended.h"
#include "number_read.h"
#include "plan_input.h"

#include <array>
#include <optional>
#include <string>

namespace kelvadrin {

// The corners read with the user's decimal separator. A corner that is not a
// number makes the area fail no sooner than the first line that needs it,
// so the area keeps the texts for the message.
class Area {
public:
    Area(CornerTexts texts, char separator);

    // Nothing when a corner is not a number.
    [[nodiscard]] static std::optional<Area> read(const CornerTexts& texts, char separator);

    [[nodiscard]] const CornerTexts& texts() const noexcept { return texts_; }
    // The first corner, in the order x1, z1, x2, z2, that is not a number.
    [[nodiscard]] std::optional<PlanInput> bad_corner() const noexcept { return bad_; }

    // Whether a point lies within the area, bounds included: compared
    // exactly, in extended precision, as the coordinates and the corners
    // read, before a coordinate is rounded to a double for a shift. So
    // numbers of up to 18 significant digits written without an exponent
    // compare as their decimal texts do ("100.0000000000000001" lies outside
    // an area that ends at "100"), and a corner need not fit a double
    // ("1E400" lies beyond every coordinate). The corners are numbers.
    [[nodiscard]] bool contains(Extended x, Extended z) const noexcept
    {
        return min_x_ <= x && x <= max_x_ && min_z_ <= z && z <= max_z_;
    }
    // For any point with an x and a z.
    template <class Point> [[nodiscard]] bool contains(const Point& point) const noexcept
    {
        return contains(point.x, point.z);
    }

    // The bounds, lower before upper.
    [[nodiscard]] Extended min_x() const noexcept { return min_x_; }
    [[nodiscard]] Extended max_x() const noexcept { return max_x_; }
    [[nodiscard]] Extended min_z() const noexcept { return min_z_; }
    [[nodiscard]] Extended max_z() const noexcept { return max_z_; }

private:
    CornerTexts texts_;
    std::optional<PlanInput> bad_;
    Extended min_x_ = 0, max_x_ = 0, min_z_ = 0, max_z_ = 0;
};

} // namespace kelvadrin
