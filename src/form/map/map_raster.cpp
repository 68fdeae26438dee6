/*
 * Turns points, moves and the area's outline into pixels and sets them in a 32-bit image.
 * PixelMerger thins out what would be drawn over itself, one dot per pixel and, for large numbers
 * of moves, one line per grid cell; the plot functions then write the result. Positions are
 * clamped before they become ints, and lines are cut to the image before any pixel is set. The
 * merger's buffers are reused, so a list it returns holds only until the next call that refills
 * it.
 */
#include "map_raster.h"

#include <algorithm>
#include <cmath>

namespace kelvadrin::map {
namespace {

// A screen point as a pixel, held within a range that cannot overflow an int.
Pixel clamped_pixel(ScreenPoint at) noexcept
{
    // Clamped before the cast, since converting a double beyond int's range is undefined. Sums and
    // differences of two such values stay within about 33.5 million, which an int holds. floor
    // sends -0.5 to pixel -1, where a plain cast would give 0 and pull it into view.
    constexpr double limit = 1 << 24;
    return {static_cast<int>(std::clamp(std::floor(at.x), -limit, limit)),
        static_cast<int>(std::clamp(std::floor(at.y), -limit, limit))};
}

bool in_view(Pixel p, const Viewport& view) noexcept
{
    return p.x >= 0 && p.x < view.width() && p.y >= 0 && p.y < view.height();
}

// Whether the box the line spans meets the view.
bool crosses_view(Pixel a, Pixel b, const Viewport& view) noexcept
{
    // A rough test that may let a miss through: the box of (-5, 3) to (3, -5) meets the view, the
    // line does not. plot_line's clipping settles it.
    return std::max(a.x, b.x) >= 0 && std::min(a.x, b.x) < view.width() && std::max(a.y, b.y) >= 0
        && std::min(a.y, b.y) < view.height();
}

} // namespace

void PixelMerger::start(const Viewport& view)
{
    // Kept as the row length with which add finds a pixel's place in seen_.
    width_ = static_cast<std::size_t>(view.width());
    seen_.assign(width_ * static_cast<std::size_t>(view.height()), false);
    pixels_.clear();
}

const std::vector<PixelLine>& PixelMerger::lines(std::span<const Move> moves, const Viewport& view)
{
    const auto area = static_cast<double>(view.width()) * view.height();
    const bool merge = moves.size() > line_budget;
    // In a view of 1000 by 800, 800,000 / 20,000 is 40, whose root rounds up to cells of 7 pixels.
    // That makes 143 columns and 115 rows, 16,445 cells. At least 1, as it is divided by below.
    const int cell
        = std::max(1, static_cast<int>(std::ceil(std::sqrt(area / static_cast<double>(line_budget)))));
    // Rounded up so that a partly filled last column counts: x 999 falls in column 142 of 143.
    const std::size_t columns = static_cast<std::size_t>((view.width() + cell - 1) / cell);
    cells_taken_.assign(columns * static_cast<std::size_t>((view.height() + cell - 1) / cell), false);
    lines_.clear();
    for (const Move& move : moves) {
        const Pixel from = clamped_pixel(
            view.to_screen({static_cast<double>(move.from.x), static_cast<double>(move.from.z)}));
        const Pixel to
            = clamped_pixel(view.to_screen({static_cast<double>(move.to.x), static_cast<double>(move.to.z)}));
        if (!crosses_view(from, to, view))
            continue;
        // Keyed by an end within the view; a line across it from outside is rare, and drawn.
        const bool from_inside = in_view(from, view);
        if (merge && (from_inside || in_view(to, view))) {
            // The start is preferred; either way the key lies in the view, so the cell index is
            // within the grid.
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

void plot_dots(
    const PixelBuffer& image, std::span<const Pixel> pixels, std::uint32_t colour, int size) noexcept
{
    // Size 3 reaches one pixel to each side; size 2 covers the pixel and the next one right and
    // below.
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

namespace {

// Cuts the line from a to b to the rectangle from (0, 0) to (right, bottom)
// (Liang and Barsky's way); false when nothing of it is left.
bool clip(double& ax, double& ay, double& bx, double& by, double right, double bottom) noexcept
{
    // The part still left of the line, as fractions of the way from a to b.
    double t0 = 0, t1 = 1;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax, right - ax, ay, bottom - ay};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: wholly outside it, or not cut by it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        // Where the line meets the edge. From (-10, 5) to (10, 5), the left edge gives -10 / -20 =
        // 0.5, so t0 becomes 0.5 and the new start is x = 0.
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // b goes first, because both ends are worked out from the old a.
    bx = ax + t1 * dx;
    by = ay + t1 * dy;
    ax += t0 * dx;
    ay += t0 * dy;
    return true;
}

} // namespace

void plot_line(const PixelBuffer& image, Pixel from, Pixel to, std::uint32_t colour) noexcept
{
    if (image.width <= 0 || image.height <= 0)
        return;
    double ax = from.x, ay = from.y, bx = to.x, by = to.y;
    if (!clip(ax, ay, bx, by, image.width - 1, image.height - 1))
        return;
    // Bresenham's steps between the cut ends, which lie within the image.
    int x = static_cast<int>(std::lround(ax)), y = static_cast<int>(std::lround(ay));
    const int end_x = static_cast<int>(std::lround(bx)), end_y = static_cast<int>(std::lround(by));
    const int dx = std::abs(end_x - x), dy = -std::abs(end_y - y);
    const int step_x = x < end_x ? 1 : -1, step_y = y < end_y ? 1 : -1;
    // dy is negative, so this is the difference of the two lengths. From (0, 0) to (4, 2) it
    // starts at 2 and the line sets (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
    int error = dx + dy;
    for (;;) {
        // Set before the test for the end, so that the last pixel is drawn and a line of no length
        // still shows one.
        image.bits[y * image.stride + x] = colour;
        if (x == end_x && y == end_y)
            return;
        // Taken once for both tests; when both hold, the step is diagonal.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += step_x;
        }
        if (twice <= dx) {
            error += dx;
            y += step_y;
        }
    }
}

void plot_lines(const PixelBuffer& image, std::span<const PixelLine> lines, std::uint32_t colour) noexcept
{
    for (const PixelLine& line : lines)
        plot_line(image, line.from, line.to, colour);
}

void plot_outline(const PixelBuffer& image, std::span<const MapPoint> outline, const Viewport& view,
    std::uint32_t colour) noexcept
{
    if (outline.size() < 2)
        return;
    const auto pixel = [&view](const MapPoint& p) {
        return clamped_pixel(view.to_screen({static_cast<double>(p.x), static_cast<double>(p.z)}));
    };
    // Starting at the last point makes the first line drawn the one that closes the outline.
    Pixel from = pixel(outline.back());
    for (const MapPoint& point : outline) {
        const Pixel to = pixel(point);
        // The second pixel beside a flat line, after a steep one.
        const bool flat = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
        const Pixel beside{flat ? 0 : 1, flat ? 1 : 0};
        plot_line(image, from, to, colour);
        plot_line(image, {from.x + beside.x, from.y + beside.y}, {to.x + beside.x, to.y + beside.y}, colour);
        from = to;
    }
}

} // namespace kelvadrin::map
