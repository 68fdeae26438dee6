/*
 * Turns four corner texts into ordered bounds, or remembers the first that is not a number.
 */
#include "area.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace kelvadrin {

Area::Area(CornerTexts texts, char separator)
    : texts_(std::move(texts))
{
    std::array<Extended, 4> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const NumberRead read = read_number(texts_[i], separator);
        if (!read.ok) {
            // The bounds stay 0, so callers must ask bad_corner before contains.
            bad_ = corner_inputs[i];
            return;
        }
        values[i] = read.value;
    }
    // Corners may come in either order: x1 700 and x2 400 give 400 to 700.
    std::tie(min_x_, max_x_) = std::minmax(values[0], values[2]);
    std::tie(min_z_, max_z_) = std::minmax(values[1], values[3]);
}

std::optional<Area> Area::read(const CornerTexts& texts, char separator)
{
    Area area(texts, separator);
    if (area.bad_)
        return std::nullopt;
    return area;
}

} // namespace kelvadrin
