#include "map_placement.h"

#include <algorithm>
#include <cstdint>

namespace kelvadrin::map {
namespace {

// The start of a span of `size` moved within [low, high); at `low` when it is longer.
int within(int start, int size, int low, int high) noexcept
{
    return std::max(low, std::min(start, high - size));
}

std::int64_t overlap(const DesktopRect& a, const DesktopRect& b) noexcept
{
    const std::int64_t across = std::min(a.right(), b.right()) - std::max(a.left, b.left);
    const std::int64_t down = std::min(a.bottom(), b.bottom()) - std::max(a.top, b.top);
    return across > 0 && down > 0 ? across * down : 0;
}

} // namespace

DesktopPoint place_beside(
    const DesktopRect& form, int width, int height, const DesktopRect& screen, int gap) noexcept
{
    // Right of the form, left of it, and in line with it; below it, above it,
    // and in line.
    const int lefts[] = {form.right() + gap, form.left - gap - width, form.left};
    const int tops[] = {form.bottom() + gap, form.top - gap - height, form.top};
    // The sides first (right, left, below, above), then the corners.
    constexpr struct {
        int left, top;
    } order[] = {{0, 2}, {1, 2}, {2, 0}, {2, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 1}};
    DesktopRect best;
    std::int64_t least = -1;
    for (const auto& choice : order) {
        const DesktopRect place{within(lefts[choice.left], width, screen.left, screen.right()),
            within(tops[choice.top], height, screen.top, screen.bottom()), width, height};
        const std::int64_t covered = overlap(place, form);
        if (covered == 0)
            return {place.left, place.top};
        if (least < 0 || covered < least) {
            least = covered;
            best = place;
        }
    }
    return {best.left, best.top};
}

} // namespace kelvadrin::map
