// Drawing many points fast: each pixel of the view is drawn once however
// many points fall in it, so a frame costs at most one dot per pixel, and
// the dots are set straight into a 32-bit image that both windows show.
#pragma once

#include "map_points.h"
#include "map_viewport.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kelvadrin::map {

struct Pixel {
    int x = 0;
    int y = 0;
};

struct PixelLine {
    Pixel from;
    Pixel to;
};

// The pixels that points fall in, each once, for one view; reused from
// frame to frame, so a frame allocates nothing once the view's size is set.
class PixelMerger {
public:
    // The pixels within the view holding at least one of the points that
    // `keep` takes, in the order first met.
    template <class Keep>
    const std::vector<Pixel>& pixels(std::span<const MapPoint> points, const Viewport& view, Keep keep)
    {
        start(view);
        for (const MapPoint& point : points)
            if (keep(point))
                add(pixel_of(point, view));
        return pixels_;
    }

    const std::vector<Pixel>& pixels(std::span<const MapPoint> points, const Viewport& view)
    {
        return pixels(points, view, [](const MapPoint&) { return true; });
    }

    // The pixels the moved points went to.
    const std::vector<Pixel>& destinations(std::span<const Move> moves, const Viewport& view)
    {
        start(view);
        for (const Move& move : moves)
            add(pixel_of(move.to, view));
        return pixels_;
    }

    // At most about this many lines are drawn: more are a mass in which no
    // single one shows, and cost a frame more than all the dots.
    static constexpr std::size_t line_budget = 20'000;

    // The lines from where each point was to where it went, without those
    // the view misses. Up to line_budget of them all; of more, the first that
    // starts in each cell of a grid of about line_budget cells (a shift moves
    // the points of a cell alike, so one line shows them all).
    const std::vector<PixelLine>& lines(std::span<const Move> moves, const Viewport& view);

private:
    static constexpr int outside = -1;

    static Pixel pixel_of(const MapPoint& point, const Viewport& view) noexcept
    {
        const ScreenPoint at = view.to_screen({static_cast<double>(point.x), static_cast<double>(point.z)});
        // Far outside the view all points are the same to it.
        if (!(at.x >= 0 && at.x < view.width() && at.y >= 0 && at.y < view.height()))
            return {outside, outside};
        return {static_cast<int>(at.x), static_cast<int>(at.y)};
    }

    void start(const Viewport& view);
    void add(Pixel pixel)
    {
        if (pixel.x == outside)
            return;
        const std::size_t at = static_cast<std::size_t>(pixel.y) * width_ + static_cast<std::size_t>(pixel.x);
        if (seen_[at])
            return;
        seen_[at] = true;
        pixels_.push_back(pixel);
    }

    std::size_t width_ = 0;
    std::vector<bool> seen_;
    std::vector<Pixel> pixels_;
    std::vector<bool> cells_taken_; // of the grid the lines start in
    std::vector<PixelLine> lines_;
};

// A 32-bit image (0xAARRGGBB, as Qt's RGB32 and a Windows DIB section hold
// it), `stride` pixels from one row to the next.
struct PixelBuffer {
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
};

// A square dot of `size` pixels for each pixel, cut at the image's edges.
void plot_dots(
    const PixelBuffer& image, std::span<const Pixel> pixels, std::uint32_t colour, int size) noexcept;

// A line one pixel wide from one pixel to another, both ends included, the
// part outside the image cut off. Set straight into the pixels as the dots
// are: a combat area's outline may have thousands of points, and the
// windows' own line drawing took ten times as long for them.
void plot_line(const PixelBuffer& image, Pixel from, Pixel to, std::uint32_t colour) noexcept;

// The lines, one pixel wide.
void plot_lines(const PixelBuffer& image, std::span<const PixelLine> lines, std::uint32_t colour) noexcept;

// The combat area's outline two pixels wide: its points joined in their
// order, the last to the first.
void plot_outline(const PixelBuffer& image, std::span<const MapPoint> outline, const Viewport& view,
    std::uint32_t colour) noexcept;

} // namespace kelvadrin::map
