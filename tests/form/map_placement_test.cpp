// Where the map window first opens: beside the form where the screen has
// room, else where it covers the least of the form.
#include "map_placement.h"

#include <gtest/gtest.h>

namespace kelvadrin::map {
namespace {

TEST(MapPlacement, BesideTheFormWhereThereIsRoom)
{
    constexpr int gap = 8;
    const DesktopRect screen{0, 0, 1920, 1040};
    const struct {
        const char* name;
        DesktopRect form;
        int width, height;
        DesktopRect screen;
        DesktopPoint at;
    } rows[] = {
        {"right of it, in line", {395, 129, 576, 598}, 640, 520, screen, {979, 129}},
        {"moved up to stay on the screen", {395, 700, 576, 598}, 640, 520, screen, {979, 520}},
        {"left of it", {1200, 100, 576, 598}, 640, 520, screen, {552, 100}},
        {"below it", {600, 0, 700, 400}, 640, 520, screen, {600, 408}},
        {"above it", {600, 600, 700, 440}, 640, 520, screen, {600, 72}},
        {"a second monitor", {2000, 100, 576, 598}, 640, 520, DesktopRect{1920, 0, 1920, 1040}, {2584, 100}},
        // A small screen: nowhere without covering the form; the bottom left
        // corner covers 247 by 248 pixels of it, less than any other place.
        {"no room: the least covered", {395, 129, 576, 598}, 642, 545, DesktopRect{0, 0, 1280, 1024},
            {0, 479}},
        {"larger than the screen: its top left", {100, 100, 300, 200}, 2000, 1200,
            DesktopRect{0, 0, 1280, 1024}, {0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const DesktopPoint at = place_beside(row.form, row.width, row.height, row.screen, gap);
        EXPECT_EQ(at.x, row.at.x);
        EXPECT_EQ(at.y, row.at.y);
    }
}

} // namespace
} // namespace kelvadrin::map
