// Drawing many points fast: each pixel of the view is drawn once however
// many points fall in it, so a frame costs at most one dot per pixel, and
// the dots are set straight into a 32-bit image that both windows show.
#pragma once

#include "map_points.h"
#include "map_view.h"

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
    const std::vector<Pixel>& pixels(std::span<const MapPoint> points, const MapView& view, Keep keep)
    {
        start(view);
        for (const MapPoint& point : points)
            if (keep(point))
                add(pixel_of(point, view));
        return pixels_;
    }

    const std::vector<Pixel>& pixels(std::span<const MapPoint> points, const MapView& view)
    {
        return pixels(points, view, [](const MapPoint&) { return true; });
    }

    // The lines from where each point was to where it went, once for each
    // pair of pixels (of moves that start in one pixel, the ones whose end
    // differs from the last drawn there), without those the view misses.
    const std::vector<PixelLine>& lines(std::span<const Move> moves, const MapView& view);

private:
    static constexpr int outside = -1;

    static Pixel pixel_of(const MapPoint& point, const MapView& view) noexcept
    {
        const ScreenPoint at = view.to_screen({static_cast<double>(point.x), static_cast<double>(point.z)});
        // Far outside the view all points are the same to it.
        if (!(at.x >= 0 && at.x < view.width() && at.y >= 0 && at.y < view.height()))
            return {outside, outside};
        return {static_cast<int>(at.x), static_cast<int>(at.y)};
    }

    void start(const MapView& view);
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
    std::vector<std::uint64_t> line_ends_; // by start pixel, the end last drawn from it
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
void plot_dots(const PixelBuffer& image, std::span<const Pixel> pixels, std::uint32_t colour, int size) noexcept;

} // namespace kelvadrin::map
