#include "map_frame.h"

namespace kelvadrin::map {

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
    plot_lines(image, merger.lines(model.moves(), view), colours::move_line);
    plot_dots(image, merger.destinations(model.moves(), view), colours::moved, 4);
    if (const std::optional<Area>& area = model.area()) {
        const auto inside = [&area](const MapPoint& p) { return area->contains(p); };
        plot_dots(image, merger.pixels(points.objects, view, inside), colours::inside, 6);
    }
}

} // namespace kelvadrin::map
