// Drawing many points: points that share a pixel are drawn once, points
// outside the view not at all, and past the budget one move line per cell.
#include "map_raster.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvadrin::map {
namespace {

// Ten pixels a unit, (0, 0) at the bottom left corner of a 100 by 50 view.
Viewport ten_pixels_a_unit()
{
    Viewport view;
    view.resize(100, 50);
    view.fit(Bounds{0, 0, 10, 5}, 0);
    return view;
}

std::vector<std::pair<int, int>> pairs(const std::vector<Pixel>& pixels)
{
    std::vector<std::pair<int, int>> out;
    for (const Pixel& p : pixels)
        out.emplace_back(p.x, p.y);
    return out;
}

TEST(PixelMerger, DrawsAPixelOnceAndNothingOutside)
{
    const ScriptPoints points = find_points("Object.absolutePosition 0.01/0/4.99\r\n" // pixel (0, 0)
                                            "Object.absolutePosition 0.05/0/4.95\r\n" // the same pixel
                                            "Object.absolutePosition 9.99/0/0.01\r\n" // the last one
                                            "Object.absolutePosition 10/0/2\r\n" // just right of the view
                                            "Object.absolutePosition 3/0/-0.01\r\n" // just below it
                                            "Object.absolutePosition 3.05/0/2.05\r\n");
    PixelMerger merger;
    const Viewport view = ten_pixels_a_unit();
    EXPECT_EQ(pairs(merger.pixels(points.objects, view)),
        (std::vector<std::pair<int, int>>{{0, 0}, {99, 49}, {30, 29}}));
    const auto right_half = [](const MapPoint& p) { return p.x > 5; };
    EXPECT_EQ(
        pairs(merger.pixels(points.objects, view, right_half)), (std::vector<std::pair<int, int>>{{99, 49}}));
}

TEST(PixelMerger, DrawsEveryLineWithinTheBudgetAndOnePerCellPastIt)
{
    const Viewport view = ten_pixels_a_unit();
    const auto moves_of = [](std::size_t count) {
        std::string before, after;
        for (std::size_t i = 0; i < count; ++i) { // all from one pixel to one other
            before += "Object.absolutePosition 1.01/0/1.01\r\n";
            after += "Object.absolutePosition 2.01/0/1.01\r\n";
        }
        return find_moves(find_points(before), find_points(after));
    };
    PixelMerger merger;
    EXPECT_EQ(merger.lines(moves_of(PixelMerger::line_budget), view).size(), PixelMerger::line_budget);
    EXPECT_EQ(merger.lines(moves_of(PixelMerger::line_budget + 1), view).size(), 1U);
    // A line that crosses the view from outside it is drawn, one beside it not.
    const std::vector<Move> outside
        = find_moves(find_points("Object.absolutePosition -5/0/2\r\nObject.absolutePosition -5/0/9\r\n"),
            find_points("Object.absolutePosition 15/0/2\r\nObject.absolutePosition 15/0/9\r\n"));
    EXPECT_EQ(merger.lines(outside, view).size(), 1U);
}

TEST(PlotDots, SquaresCutAtTheEdges)
{
    std::vector<std::uint32_t> bits(5 * 4, 0);
    const PixelBuffer image{bits.data(), 4, 4, 5}; // rows of five, the last past the image
    const std::vector<Pixel> dots{{0, 0}, {3, 3}};
    plot_dots(image, dots, 7, 3);
    const std::vector<std::uint32_t> expected{
        7, 7, 0, 0, 0, //
        7, 7, 0, 0, 0, //
        0, 0, 7, 7, 0, //
        0, 0, 7, 7, 0, //
    };
    EXPECT_EQ(bits, expected);
}

// The image as rows of characters: '#' where the colour is set.
std::vector<std::string> rows_of(const std::vector<std::uint32_t>& bits, int width)
{
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < bits.size(); at += static_cast<std::size_t>(width)) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += bits[at + static_cast<std::size_t>(x)] != 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(PlotLine, Table)
{
    const struct {
        const char* name;
        Pixel from, to;
        std::vector<std::string> rows;
    } cases[] = {
        {"across", {0, 1}, {4, 1}, {".....", "#####", ".....", "....."}},
        {"diagonal backwards", {3, 3}, {0, 0}, {"#....", ".#...", "..#..", "...#."}},
        {"one pixel", {2, 2}, {2, 2}, {".....", ".....", "..#..", "....."}},
        {"cut at both ends", {-10, 2}, {100, 2}, {".....", ".....", "#####", "....."}},
        {"cut from far off", {-1000000, -1000000}, {1000003, 1000003}, {"#....", ".#...", "..#..", "...#."}},
        {"beside the image", {-3, -1}, {9, -1}, {".....", ".....", ".....", "....."}},
        {"steep", {1, 0}, {2, 3}, {".#...", ".#...", "..#..", "..#.."}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> bits(5 * 4, 0);
        plot_line({bits.data(), 5, 4, 5}, c.from, c.to, 1);
        EXPECT_EQ(rows_of(bits, 5), c.rows) << c.name;
    }
}

} // namespace
} // namespace kelvadrin::map
