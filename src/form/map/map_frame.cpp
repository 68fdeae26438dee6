#include "map_frame.h"

#include <algorithm>
#include <cmath>

namespace kelvadrin::map {
namespace {

constexpr int pivot_arm = 5; // pixels of each arm of the pivot's cross

// A screen point as a pixel, held within a range that cannot overflow an int.
Pixel pixel_at(ScreenPoint at) noexcept
{
    constexpr double limit = 1 << 24;
    return {static_cast<int>(std::clamp(std::floor(at.x), -limit, limit)),
        static_cast<int>(std::clamp(std::floor(at.y), -limit, limit))};
}

void plot_headings(const PixelBuffer& image, const MapModel& model, std::span<const Move> moves)
{
    for (const Move& move : moves) {
        if (const std::optional<ScreenSegment> tick = model.heading_tick(move))
            plot_line(image, pixel_at(tick->from), pixel_at(tick->to), colours::heading);
    }
}

// Where "Start" would take the area and what stands in it: below the moves
// a "Start" made, which are the same once it has run.
void plot_preview(const PixelBuffer& image, const MapModel& model, PixelMerger& merger)
{
    const TurnPreview& preview = model.preview();
    plot_outline(image, preview.outline, model.viewport(), colours::turn);
    plot_dots(image, merger.destinations(preview.moves, model.viewport()), colours::turn, 4);
    plot_headings(image, model, preview.moves);
}

// The pivot's cross and the handle on its arm, above everything.
void plot_turn(const PixelBuffer& image, const MapModel& model)
{
    const std::optional<WorldPoint> pivot = model.pivot();
    const std::optional<ScreenPoint> handle = model.handle();
    if (!pivot || !handle)
        return;
    const Pixel centre = pixel_at(model.viewport().to_screen(*pivot));
    plot_line(image, {centre.x - pivot_arm, centre.y}, {centre.x + pivot_arm, centre.y}, colours::turn);
    plot_line(image, {centre.x, centre.y - pivot_arm}, {centre.x, centre.y + pivot_arm}, colours::turn);
    const Pixel grip = pixel_at(*handle);
    plot_line(image, centre, grip, colours::turn);
    const Pixel grips[] = {grip};
    plot_dots(image, grips, colours::turn, model.turning() ? 11 : 9);
}

} // namespace

void plot_points(const PixelBuffer& image, const MapModel& model, PixelMerger& merger)
{
    const Viewport& view = model.viewport();
    const ScriptPoints& points = model.points();
    plot_dots(image, merger.pixels(points.objects, view), colours::object, 4);
    plot_dots(image, merger.pixels(points.sounds, view), colours::sound, 7);
    plot_dots(image, merger.pixels(points.sounds, view), colours::background, 3);
    if (model.moved_outline().empty()) {
        plot_outline(image, points.outline, view, colours::outline);
    } else {
        plot_outline(image, points.outline, view, colours::old_outline);
        plot_outline(image, model.moved_outline(), view, colours::outline);
    }
    plot_preview(image, model, merger);
    plot_lines(image, merger.lines(model.moves(), view), colours::move_line);
    plot_dots(image, merger.destinations(model.moves(), view), colours::moved, 4);
    if (const std::optional<Area>& area = model.area()) {
        const auto inside = [&area](const MapPoint& p) { return area->contains(p); };
        plot_dots(image, merger.pixels(points.objects, view, inside), colours::inside, 6);
    }
    // Above the objects within the area, where the moved ones often go.
    plot_headings(image, model, model.moves());
    plot_turn(image, model);
}

} // namespace kelvadrin::map
