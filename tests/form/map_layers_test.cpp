// A level on the map: the chosen script is the model's own, the others are
// layers; what a hidden layer, a script that takes no part and a double
// click on another script's object do.
#include "map_model.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvadrin::map {
namespace {

// Three scripts side by side along x: the chosen one from 0 to 100, a
// second from 200 to 300, a third from 400 to 500.
const std::string chosen_text = "Object.absolutePosition 0/0/0\r\nObject.absolutePosition 100/0/100\r\n";

Layer layer(const std::string& name, double x, bool takes_part = true)
{
    const std::string a = std::to_string(x), b = std::to_string(x + 100);
    return {name,
        find_points(
            "rem\r\nObject.absolutePosition " + a + "/0/0\r\nObject.absolutePosition " + b + "/0/100\r\n"),
        {}, {}, takes_part, false};
}

MapModel level_model(bool third_takes_part = true)
{
    MapModel model;
    model.set_decimal_separator(',');
    model.resize(600, 200);
    model.set_script(chosen_text);
    model.set_layers({layer("A.con", 0), layer("B.con", 200), layer("C.con", 400, third_takes_part)}, 0);
    return model;
}

TEST(MapLayers, BoundsAndCountsFollowTheLayers)
{
    struct Case {
        const char* name;
        std::vector<std::size_t> hidden;
        bool third_takes_part;
        double min_x, max_x;
        std::size_t inside; // of the area over everything
    };
    const Case cases[] = {
        {"all shown", {}, true, 0, 500, 6},
        {"the last hidden: it still counts", {2}, true, 0, 300, 6},
        {"the chosen one hidden", {0}, true, 200, 500, 6},
        {"the last takes no part", {}, false, 0, 500, 4},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        MapModel model = level_model(row.third_takes_part);
        for (const std::size_t hidden : row.hidden)
            model.hide_layer(hidden, true);
        const std::optional<Bounds> bounds = model.bounds();
        ASSERT_TRUE(bounds);
        EXPECT_DOUBLE_EQ(bounds->min_x, row.min_x);
        EXPECT_DOUBLE_EQ(bounds->max_x, row.max_x);
        model.set_corners({"-10", "-10", "510", "110"});
        EXPECT_EQ(model.inside_count(), row.inside);
        EXPECT_EQ(model.layers().chosen_shown(), row.hidden != std::vector<std::size_t>{0});
    }
}

// A double click on another script's object names its layer and line; on
// the chosen one's, its own line; on a hidden layer's, nothing.
TEST(MapLayers, ADoubleClickPicksTheScript)
{
    MapModel model = level_model();
    const auto at = [&model](double x, double z) { return model.viewport().to_screen({x, z}); };
    const auto pick = model.object_at(at(300, 100));
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->layer, 1U);
    EXPECT_EQ(pick->line, 2U);
    const auto own = model.object_at(at(100, 100));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->layer, 0U);
    EXPECT_EQ(own->line, 1U);
    model.hide_layer(1, true);
    EXPECT_FALSE(model.object_at(at(300, 100)));
}

// A level opened again keeps its hidden layers by name.
TEST(MapLayers, HiddenStaysAcrossNewLayers)
{
    MapModel model = level_model();
    model.hide_layer(2, true);
    model.set_layers({layer("C.con", 400), layer("A.con", 0)}, 1);
    EXPECT_TRUE(model.layers().layers()[0].hidden);
    EXPECT_FALSE(model.layers().layers()[1].hidden);
    model.set_layers({}, std::nullopt);
    EXPECT_TRUE(model.layers().empty());
    EXPECT_TRUE(model.layers().chosen_shown());
}

} // namespace
} // namespace kelvadrin::map
