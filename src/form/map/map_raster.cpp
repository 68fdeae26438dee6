#include "map_raster.h"

#include <algorithm>
#include <cmath>

namespace kelvadrin::map {
namespace {

// A screen point as a pixel, held within a range that cannot overflow an int.
Pixel clamped_pixel(ScreenPoint at) noexcept
{
    constexpr double limit = 1 << 24;
    return {static_cast<int>(std::clamp(std::floor(at.x), -limit, limit)),
        static_cast<int>(std::clamp(std::floor(at.y), -limit, limit))};
}

bool in_view(Pixel p, const MapView& view) noexcept
{
    return p.x >= 0 && p.x < view.width() && p.y >= 0 && p.y < view.height();
}

// Whether the box the line spans meets the view.
bool crosses_view(Pixel a, Pixel b, const MapView& view) noexcept
{
    return std::max(a.x, b.x) >= 0 && std::min(a.x, b.x) < view.width() && std::max(a.y, b.y) >= 0
        && std::min(a.y, b.y) < view.height();
}

} // namespace

void PixelMerger::start(const MapView& view)
{
    width_ = static_cast<std::size_t>(view.width());
    seen_.assign(width_ * static_cast<std::size_t>(view.height()), false);
    pixels_.clear();
}

const std::vector<PixelLine>& PixelMerger::lines(std::span<const Move> moves, const MapView& view)
{
    const auto area = static_cast<double>(view.width()) * view.height();
    const bool merge = moves.size() > line_budget;
    const int cell = std::max(1, static_cast<int>(std::ceil(std::sqrt(area / static_cast<double>(line_budget)))));
    const std::size_t columns = static_cast<std::size_t>((view.width() + cell - 1) / cell);
    cells_taken_.assign(columns * static_cast<std::size_t>((view.height() + cell - 1) / cell), false);
    lines_.clear();
    for (const Move& move : moves) {
        const Pixel from = clamped_pixel(view.to_screen({static_cast<double>(move.from.x), static_cast<double>(move.from.z)}));
        const Pixel to = clamped_pixel(view.to_screen({static_cast<double>(move.to.x), static_cast<double>(move.to.z)}));
        if (!crosses_view(from, to, view))
            continue;
        // Keyed by an end within the view; a line across it from outside is rare, and drawn.
        const bool from_inside = in_view(from, view);
        if (merge && (from_inside || in_view(to, view))) {
            const Pixel key = from_inside ? from : to;
            const std::size_t at
                = static_cast<std::size_t>(key.y / cell) * columns + static_cast<std::size_t>(key.x / cell);
            if (cells_taken_[at])
                continue;
            cells_taken_[at] = true;
        }
        lines_.push_back({from, to});
    }
    return lines_;
}

void plot_dots(const PixelBuffer& image, std::span<const Pixel> pixels, std::uint32_t colour, int size) noexcept
{
    const int before = (size - 1) / 2;
    for (const Pixel& p : pixels) {
        const int left = std::max(p.x - before, 0);
        const int right = std::min(p.x - before + size, image.width);
        const int top = std::max(p.y - before, 0);
        const int bottom = std::min(p.y - before + size, image.height);
        for (int y = top; y < bottom; ++y)
            std::fill(image.bits + y * image.stride + left, image.bits + y * image.stride + right, colour);
    }
}

} // namespace kelvadrin::map
