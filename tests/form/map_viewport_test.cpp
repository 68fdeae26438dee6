// The view's geometry: fitting, zooming about the pointer, panning, the scale bar.
#include "map_viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace kelvadrin::map {
namespace {

constexpr double margin = 20;

Viewport view_of(int width, int height)
{
    Viewport view;
    view.resize(width, height);
    return view;
}

void expect_at(const Viewport& view, WorldPoint world, ScreenPoint screen)
{
    const ScreenPoint at = view.to_screen(world);
    EXPECT_NEAR(at.x, screen.x, 1e-9) << "x of world (" << world.x << ", " << world.z << ")";
    EXPECT_NEAR(at.y, screen.y, 1e-9) << "y of world (" << world.x << ", " << world.z << ")";
}

struct FitCase {
    const char* name;
    std::optional<Bounds> bounds;
    double scale; // pixels per unit in a 400 by 300 view with a margin of 20
    WorldPoint world; // a point of the bounds
    ScreenPoint screen; // where it shows
};

const FitCase fit_cases[] = {
    // Nothing to measure by: the default span across the 260 pixels of height.
    {"nothing", std::nullopt, 2.6, {0, 0}, {200, 150}},
    {"one point", Bounds{7, -3, 7, -3}, 2.6, {7, -3}, {200, 150}},
    {"a line along x", Bounds{0, 5, 100, 5}, 3.6, {0, 5}, {20, 150}},
    {"its other end", Bounds{0, 5, 100, 5}, 3.6, {100, 5}, {380, 150}},
    // z grows upward: the lower end is at the bottom.
    {"a line along z", Bounds{5, 0, 5, 100}, 2.6, {5, 0}, {200, 280}},
    {"wide bounds fit their width", Bounds{0, 0, 100, 50}, 3.6, {100, 50}, {380, 60}},
    {"tall bounds fit their height", Bounds{0, 0, 10, 100}, 2.6, {0, 100}, {187, 20}},
};

TEST(ViewportFit, Table)
{
    for (const FitCase& c : fit_cases) {
        SCOPED_TRACE(c.name);
        Viewport view = view_of(400, 300);
        view.fit(c.bounds, margin);
        EXPECT_NEAR(view.scale(), c.scale, 1e-12);
        expect_at(view, c.world, c.screen);
    }
}

TEST(Viewport, ZoomKeepsTheWorldPointUnderThePointer)
{
    const struct {
        ScreenPoint at;
        double factor;
    } zooms[]
        = {{{0, 0}, 2}, {{399, 299}, 0.5}, {{123.5, 77.25}, 1.25}, {{10, 290}, 1e12}, {{300, 20}, 1e-12}};
    for (const auto& zoom : zooms) {
        Viewport view = view_of(400, 300);
        view.fit(Bounds{-50, 10, 250, 90}, margin);
        const WorldPoint held = view.to_world(zoom.at);
        view.zoom_about(zoom.at, zoom.factor);
        const ScreenPoint now = view.to_screen(held);
        EXPECT_NEAR(now.x, zoom.at.x, 1e-6) << zoom.factor;
        EXPECT_NEAR(now.y, zoom.at.y, 1e-6) << zoom.factor;
        EXPECT_GE(view.scale(), Viewport::min_scale);
        EXPECT_LE(view.scale(), Viewport::max_scale);
    }
}

// Zoomed out as far as showing everything needed, the wheel goes on from
// there: out it stays, in it zooms one step, never a jump to a limit.
TEST(Viewport, ZoomGoesOnFromAViewBeyondTheLimits)
{
    const struct {
        const char* name;
        Bounds bounds;
        double factor, scale_after; // of the fitted scale
    } zooms[] = {
        {"far out, zooming out", Bounds{-1e300, 0, 1e300, 0}, 0.8, 1},
        {"far out, zooming in", Bounds{-1e300, 0, 1e300, 0}, 1.25, 1.25},
        {"far in, zooming in", Bounds{0, 0, 1e-9, 0}, 1.25, 1},
    };
    for (const auto& zoom : zooms) {
        SCOPED_TRACE(zoom.name);
        Viewport view = view_of(400, 300);
        view.fit(zoom.bounds, margin);
        const double fitted = view.scale();
        view.zoom_about({200, 150}, zoom.factor);
        EXPECT_DOUBLE_EQ(view.scale(), fitted * zoom.scale_after);
    }
}

// The area's rectangle on the screen: as it is within the view, cut a few
// pixels beyond the edges where it reaches further, to infinity or with a
// bound that is no number.
TEST(Viewport, ABoundsRectangleIsCutAtTheEdges)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        Bounds bounds;
        ScreenRect on_screen;
    } cases[] = {
        {"within", Bounds{0, 0, 5, 2.5}, {0, 25, 50, 50}},
        {"beyond the right edge", Bounds{5, 0, 1e300, 5}, {50, 0, 103, 50}},
        {"infinite", Bounds{-infinity, -infinity, infinity, infinity}, {-3, -3, 103, 53}},
        {"no number", Bounds{std::nan(""), 0, 5, 5}, {-3, 0, 50, 50}},
    };
    Viewport view;
    view.resize(100, 50);
    view.fit(Bounds{0, 0, 10, 5}, 0); // ten pixels a unit, (0, 0) at the bottom left
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenRect r = view.to_screen(c.bounds, 3);
        EXPECT_DOUBLE_EQ(r.left, c.on_screen.left);
        EXPECT_DOUBLE_EQ(r.top, c.on_screen.top);
        EXPECT_DOUBLE_EQ(r.right, c.on_screen.right);
        EXPECT_DOUBLE_EQ(r.bottom, c.on_screen.bottom);
    }
}

TEST(Viewport, WorldToScreenAndBack)
{
    Viewport view = view_of(640, 480);
    view.fit(Bounds{-1200, -600, 900, 1700}, margin);
    view.zoom_about({100, 100}, 3.7);
    for (const WorldPoint world : {WorldPoint{0, 0}, WorldPoint{-1200, 1700}, WorldPoint{512.5, -210.25}}) {
        const WorldPoint back = view.to_world(view.to_screen(world));
        EXPECT_NEAR(back.x, world.x, 1e-9);
        EXPECT_NEAR(back.z, world.z, 1e-9);
    }
}

TEST(Viewport, PanMovesTheMapWithThePointer)
{
    Viewport view = view_of(400, 300);
    view.fit(Bounds{0, 0, 100, 100}, margin);
    const ScreenPoint before = view.to_screen({30, 40});
    view.pan(12, -7);
    expect_at(view, {30, 40}, {before.x + 12, before.y - 7});
    // At the scale of a double's whole range, a pan stops at its end.
    view.fit(Bounds{-1.7e308, 0, 1.7e308, 0}, margin);
    view.pan(-1000, 0);
    EXPECT_TRUE(std::isfinite(view.to_world({200, 150}).x));
}

TEST(Viewport, APannedPictureMovesWithThePan)
{
    Viewport view = view_of(400, 300);
    view.fit(Bounds{0, 0, 100, 100}, margin);
    const Viewport drawn = view;
    view.pan(12, -7);
    const std::optional<ScreenPoint> offset = view.offset_from(drawn);
    ASSERT_TRUE(offset);
    EXPECT_NEAR(offset->x, 12, 1e-9);
    EXPECT_NEAR(offset->y, -7, 1e-9);
    view.zoom_about({10, 10}, 2);
    EXPECT_FALSE(view.offset_from(drawn)) << "zoomed, the picture no longer fits";
    Viewport resized = drawn;
    resized.resize(401, 300);
    EXPECT_FALSE(resized.offset_from(drawn));
}

TEST(Viewport, ResizeKeepsTheCentre)
{
    Viewport view = view_of(400, 300);
    view.fit(Bounds{0, 0, 100, 100}, margin);
    view.resize(800, 100);
    expect_at(view, {50, 50}, {400, 50});
}

TEST(ScaleBar, Table)
{
    const struct {
        double scale, max_pixels, units;
    } cases[] = {
        {1, 100, 100},
        {1, 99, 50},
        {1, 199, 100},
        {1, 200, 200},
        {1, 499, 200},
        {1, 500, 500},
        {1, 1000, 1000}, // a power of ten whose logarithm falls just short
        {3.6, 100, 20},
        {1000, 100, 0.1},
        {0.01, 150, 10000},
    };
    for (const auto& c : cases) {
        const ScaleBar bar = scale_bar(c.scale, c.max_pixels);
        EXPECT_DOUBLE_EQ(bar.units, c.units) << c.scale << " " << c.max_pixels;
        EXPECT_DOUBLE_EQ(bar.pixels, c.units * c.scale);
        EXPECT_LE(bar.pixels, c.max_pixels * (1 + 1e-12));
    }
}

} // namespace
} // namespace kelvadrin::map
