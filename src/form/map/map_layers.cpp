/*
 * Keeps the scripts of a level as layers and answers for them what the map model answers for its
 * own script: bounds, objects in the area, the object under the pointer, the drawing. The chosen
 * layer is left out of these sums and searches, since the model adds that script itself; counting
 * it here too would double it. Being hidden affects what is drawn, bounded and picked, while
 * taking part decides what is counted.
 */
#include "map_layers.h"

#include "map_frame.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvadrin::map {
namespace {

void join(std::optional<Bounds>& all, double x, double z)
{
    // A single point is a box without extent. The first one starts the box, so that no points give
    // no bounds rather than a box reaching to the origin.
    const Bounds one{x, z, x, z};
    all = all ? all->joined(one) : one;
}

void join(std::optional<Bounds>& all, std::span<const MapPoint> points)
{
    for (const MapPoint& point : points)
        join(all, static_cast<double>(point.x), static_cast<double>(point.z));
}

} // namespace

void LevelLayers::set(std::vector<Layer> layers, std::optional<std::size_t> chosen)
{
    for (Layer& layer : layers) {
        // The old layers must still be in place here, as their hidden flags are carried over by
        // name. A layer with a new name keeps the flag it came with.
        const auto before = std::find_if(
            layers_.begin(), layers_.end(), [&layer](const Layer& old) { return old.name == layer.name; });
        if (before != layers_.end())
            layer.hidden = before->hidden;
    }
    layers_ = std::move(layers);
    // An index past the end is dropped, because chosen_shown and chosen_takes_part index the
    // layers with it unchecked.
    chosen_ = chosen && *chosen < layers_.size() ? chosen : std::nullopt;
}

void LevelLayers::hide(std::size_t layer, bool hidden)
{
    if (layer < layers_.size())
        layers_[layer].hidden = hidden;
}

bool LevelLayers::chosen_shown() const noexcept
{
    return !chosen_ || !layers_[*chosen_].hidden;
}

bool LevelLayers::chosen_takes_part() const noexcept
{
    return !chosen_ || layers_[*chosen_].takes_part;
}

std::optional<Bounds> LevelLayers::bounds() const noexcept
{
    std::optional<Bounds> all;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (!drawn(i))
            continue;
        const ScriptPoints& points = layers_[i].points;
        join(all, points.objects);
        join(all, points.outline);
        join(all, points.sounds);
        for (const Move& move : layers_[i].moves)
            join(all, static_cast<double>(move.to.x), static_cast<double>(move.to.z));
    }
    return all;
}

std::size_t LevelLayers::inside_count(const Area& area) const noexcept
{
    std::size_t inside = 0;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // An empty chosen_ equals no index, so with none chosen each layer that takes part is
        // counted.
        if (i != chosen_ && layers_[i].takes_part)
            inside += count_inside(layers_[i].points.objects, area);
    }
    return inside;
}

std::optional<LevelLayers::Pick> LevelLayers::object_at(
    const Viewport& view, ScreenPoint at, double radius) const
{
    std::optional<Pick> best;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (!drawn(i))
            continue;
        const std::vector<MapPoint>& objects = layers_[i].points.objects;
        const std::optional<std::size_t> found = nearest(objects, view, at, radius);
        if (!found)
            continue;
        const MapPoint& object = objects[*found];
        const ScreenPoint p = view.to_screen({static_cast<double>(object.x), static_cast<double>(object.z)});
        // The search returns only an index, so the distance is worked out again, in pixels, for
        // MapModel to compare with its own script's hit.
        const double distance = std::hypot(p.x - at.x, p.y - at.y);
        // At equal distance the earlier layer stays.
        if (!best || distance < best->distance)
            best = Pick{i, object.line, distance};
    }
    return best;
}

void plot_layers(const PixelBuffer& image, const LevelLayers& layers, const Viewport& view,
    const std::optional<Area>& area, PixelMerger& merger)
{
    for (std::size_t i = 0; i < layers.layers().size(); ++i) {
        const Layer& layer = layers.layers()[i];
        // The chosen script is left to plot_points, which draws it from the model.
        if (layer.hidden || i == layers.chosen())
            continue;
        const ScriptPoints& points = layer.points;
        plot_dots(image, merger.pixels(points.objects, view), colours::object, 4);
        plot_dots(image, merger.pixels(points.sounds, view), colours::sound, 7);
        plot_dots(image, merger.pixels(points.sounds, view), colours::background, 3);
        if (layer.moved_outline.empty()) {
            plot_outline(image, points.outline, view, colours::outline);
        } else {
            plot_outline(image, points.outline, view, colours::old_outline);
            plot_outline(image, layer.moved_outline, view, colours::outline);
        }
        plot_lines(image, merger.lines(layer.moves, view), colours::move_line);
        plot_dots(image, merger.destinations(layer.moves, view), colours::moved, 4);
        if (area && layer.takes_part) {
            const auto inside = [&area](const MapPoint& p) { return area->contains(p); };
            plot_dots(image, merger.pixels(points.objects, view, inside), colours::inside, 6);
        }
    }
}

} // namespace kelvadrin::map
