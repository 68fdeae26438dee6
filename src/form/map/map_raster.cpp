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

std::uint64_t packed(Pixel p) noexcept
{
    return (std::uint64_t{static_cast<std::uint32_t>(p.x)} << 32) | static_cast<std::uint32_t>(p.y);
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
    constexpr std::uint64_t none = ~std::uint64_t{0};
    width_ = static_cast<std::size_t>(view.width());
    line_ends_.assign(width_ * static_cast<std::size_t>(view.height()), none);
    lines_.clear();
    for (const Move& move : moves) {
        const Pixel from = clamped_pixel(view.to_screen({static_cast<double>(move.from.x), static_cast<double>(move.from.z)}));
        const Pixel to = clamped_pixel(view.to_screen({static_cast<double>(move.to.x), static_cast<double>(move.to.z)}));
        if (!crosses_view(from, to, view))
            continue;
        // Keyed by an end within the view; a line across it from outside is rare, and drawn.
        const bool from_inside = in_view(from, view);
        if (from_inside || in_view(to, view)) {
            const Pixel key = from_inside ? from : to;
            const std::uint64_t other = packed(from_inside ? to : from);
            std::uint64_t& last = line_ends_[static_cast<std::size_t>(key.y) * width_ + static_cast<std::size_t>(key.x)];
            if (last == other)
                continue;
            last = other;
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
