// Times the map view's work on generated scripts (with combat area points
// and sounds): finding the points of the upper box, the moves of its shift,
// and the toolkit-free part of a frame (merging the points into pixels,
// setting the dots and lines into an image). The windows' whole frames are
// timed by bench_map_window and bench_win_map.
#include "lines.h"
#include "map_model.h"
#include "map_raster.h"
#include "script_generator.h"
#include "shift.h"
#include "timing.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace kelvadrin;

namespace {

constexpr int runs = 9;
constexpr int width = 1000;
constexpr int height = 700;

// The part of a frame both windows share; the number of move lines drawn.
std::size_t frame(const map::MapModel& model, map::PixelMerger& merger, std::vector<std::uint32_t>& image)
{
    std::fill(image.begin(), image.end(), 0xFFFFFFFF);
    const map::PixelBuffer buffer{image.data(), width, height, width};
    const map::Viewport& view = model.viewport();
    map::plot_dots(buffer, merger.pixels(model.points().objects, view), 0xFF203040, 3);
    map::plot_dots(buffer, merger.pixels(model.points().sounds, view), 0xFF2080C0, 5);
    map::plot_outline(buffer, model.points().outline, view, 0xFF288C3C);
    const std::vector<map::PixelLine>& lines = merger.lines(model.moves(), view);
    map::plot_lines(buffer, lines, 0xFFDC7878);
    map::plot_dots(buffer, merger.destinations(model.moves(), view), 0xFFC04020, 3);
    if (const std::optional<map::Area>& area = model.area())
        map::plot_dots(buffer,
            merger.pixels(
                model.points().objects, view, [&area](const map::MapPoint& p) { return area->contains(p); }),
            0xFFE0A000, 3);
    return lines.size();
}

void measure(std::size_t line_count, const char* line_break, const char* name)
{
    // The boxes hold CR LF; an LF script is made so on loading.
    const std::string script
        = normalize_line_breaks(bench::make_script(line_count, 1, line_break, bench::MapLines::with));
    map::ScriptPoints points;
    const double finding = bench::median_seconds(runs, [&] { points = map::find_points(script); });
    const ShiftResult shifted = shift_positions(script, OffsetTexts{"100", "0", "-50"}, '.');
    map::MapModel model;
    model.resize(width, height);
    model.set_script(script);
    const double moving = bench::median_seconds(runs, [&] { model.set_shifted(shifted.text); });
    model.set_corners({"0", "0", "1024", "1024"});
    map::PixelMerger merger;
    std::vector<std::uint32_t> image(static_cast<std::size_t>(width) * height);
    std::size_t lines = 0;
    const double redraw = bench::median_seconds(runs * 3, [&] {
        model.press(map::MouseButton::right, {500, 350});
        model.move_to({503, 351});
        model.release(map::MouseButton::right, {503, 351});
        lines = frame(model, merger, image);
    });
    // The generated area points are scattered over the map, so their outline
    // crosses it once for each: its share of a frame, apart.
    const map::PixelBuffer buffer{image.data(), width, height, width};
    const double outline = bench::median_seconds(
        runs, [&] { map::plot_outline(buffer, model.points().outline, model.viewport(), 0xFF288C3C); });
    std::printf("map, %7zu lines %s: %6zu objects, %4zu area points, %5zu sounds found in %.4f s;"
                " %6zu moves in %.4f s; a frame %.4f s (%zu move lines drawn; the outline %.4f s of it)\n",
        line_count, name, points.objects.size(), points.outline.size(), points.sounds.size(), finding,
        model.moves().size(), moving, redraw, lines, outline);
}

} // namespace

int main()
{
    for (const std::size_t lines : {88'000UL, 1'000'000UL})
        for (const auto& [line_break, name] : {std::pair{"\r\n", "CR LF"}, std::pair{"\n", "LF"}})
            measure(lines, line_break, name);
}
