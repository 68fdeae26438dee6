// The dots and lines of a map picture, the same in both windows: set straight
// into a 32-bit image, over the background and the area's fill, below the
// area's border, the scale bar and the texts that each window draws itself.
#pragma once

#include "map_model.h"
#include "map_raster.h"

#include <cstdint>

namespace kelvadrin::map {

// 0xAARRGGBB, as PixelBuffer holds them.
namespace colours {
inline constexpr std::uint32_t background = 0xFFFAFAF5;
inline constexpr std::uint32_t object = 0xFF303840;
inline constexpr std::uint32_t inside = 0xFFE08000; // an object within the area
inline constexpr std::uint32_t sound = 0xFF2070C0;
inline constexpr std::uint32_t moved = 0xFFC02020; // where a point went
inline constexpr std::uint32_t move_line = 0xFFDC7878;
inline constexpr std::uint32_t outline = 0xFF288C3C;
inline constexpr std::uint32_t old_outline = 0xFFB9DCC0; // where "Start" moved it from: faint
inline constexpr std::uint32_t turn = 0xFF7A3CB4; // the pivot, the handle, where "Start" would take the area
inline constexpr std::uint32_t heading = 0xFF202020; // a moved object's heading
} // namespace colours

// The objects, the sounds, the combat area's outline (the moved one over the
// old), the moves with their headings, the objects within the area, and the
// turn: where "Start" would take the area and what stands in it, the pivot
// and the handle; for the model's view.
void plot_points(const PixelBuffer& image, const MapModel& model, PixelMerger& merger);

} // namespace kelvadrin::map
