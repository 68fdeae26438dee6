// A level on the map: every script of it a layer, each with its points and,
// after "Start", its moves, a name and whether it is hidden. One of them is
// the chosen script, which the map model itself holds (the upper box's
// text, with its turn and preview); the layers draw, bound and count the
// others. Hiding a layer is the map's own state: a hidden script may still
// take part in "Start", and its objects in the area still count.
#pragma once

#include "map_area.h"
#include "map_points.h"
#include "map_raster.h"
#include "map_viewport.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvadrin::map {

struct Layer {
    std::string name; // the script's path below the level's folder
    ScriptPoints points;
    std::vector<Move> moves;
    // The combat area's outline where "Start" moved it; empty where it did not.
    std::vector<MapPoint> moved_outline;
    bool takes_part = false;
    bool hidden = false;
};

class LevelLayers {
public:
    // The level's scripts in place of the layers before; a layer of the
    // same name stays hidden. `chosen`: the one the map model holds.
    void set(std::vector<Layer> layers, std::optional<std::size_t> chosen);
    void hide(std::size_t layer, bool hidden);

    [[nodiscard]] bool empty() const noexcept { return layers_.empty(); }
    [[nodiscard]] std::span<const Layer> layers() const noexcept { return layers_; }
    [[nodiscard]] std::optional<std::size_t> chosen() const noexcept { return chosen_; }
    // Whether the map model's own script shows and counts: with no level,
    // or as its layer says.
    [[nodiscard]] bool chosen_shown() const noexcept;
    [[nodiscard]] bool chosen_takes_part() const noexcept;

    // Over the visible layers other than the chosen one: their points and
    // where they moved to.
    [[nodiscard]] std::optional<Bounds> bounds() const noexcept;
    // The objects within the area of the layers, other than the chosen one,
    // that take part, hidden or not.
    [[nodiscard]] std::size_t inside_count(const Area& area) const noexcept;

    // The object nearest to the point within `radius` pixels in a visible
    // layer other than the chosen one: its layer and zero-based line.
    struct Pick {
        std::size_t layer = 0;
        std::size_t line = 0;
        double distance = 0; // pixels
    };
    [[nodiscard]] std::optional<Pick> object_at(const Viewport& view, ScreenPoint at, double radius) const;

private:
    [[nodiscard]] bool drawn(std::size_t layer) const noexcept
    {
        return !layers_[layer].hidden && layer != chosen_;
    }

    std::vector<Layer> layers_;
    std::optional<std::size_t> chosen_;
};

// The layers' objects, sounds, outlines and moves (each as the map draws
// its own script's), and their objects within the area.
void plot_layers(const PixelBuffer& image, const LevelLayers& layers, const Viewport& view,
    const std::optional<Area>& area, PixelMerger& merger);

} // namespace kelvadrin::map
