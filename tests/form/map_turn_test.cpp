// The turn on the map: the handle's drag, and a preview that is what
// "Start" does.
#include "map_frame.h"
#include "map_model.h"
#include "shift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kelvadrin::map {
namespace {

// A compound around (50, 50), a tree outside it, a sound among the huts;
// shown in a 240 by 240 view, two pixels a unit.
const std::string compound = "Object.create Hut\r\n"
                             "Object.absolutePosition 40/5/45\r\n"
                             "Object.rotation 12.5/0/0\r\n"
                             "Object.create Fence\r\n"
                             "Object.rotation 170/0/0\r\n"
                             "Object.absolutePosition 61.25/5/38.5\r\n"
                             "Object.create Crate\r\n"
                             "Object.absolutePosition 50,5/5/70\r\n"
                             "Object.create Tree\r\n"
                             "Object.absolutePosition 0/5/0\r\n"
                             "Object.rotation 0/0/0\r\n"
                             "Object.absolutePosition 100/5/100\r\n"
                             "ObjectTemplate.position 55/2/55\r\n";
const CornerTexts around_it{"30", "30", "80", "80"};

MapModel model_of(const std::string& script)
{
    MapModel model;
    model.set_decimal_separator(',');
    model.resize(240, 240);
    model.set_script(script);
    model.set_corners(around_it);
    return model;
}

// What "Start" moves, as the map reads it from the result.
std::vector<Move> start(
    const std::string& script, const std::optional<OffsetTexts>& offsets, const TurnTexts& turn)
{
    const ShiftResult result = shift_positions(script, ShiftPlan(offsets, around_it, turn, false, ','));
    EXPECT_FALSE(result.failure);
    return find_moves(find_points(script), find_points(result.text));
}

void expect_same_moves(const std::vector<Move>& preview, const std::vector<Move>& started)
{
    ASSERT_EQ(preview.size(), started.size());
    for (std::size_t i = 0; i < preview.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(preview[i].from.line, started[i].from.line);
        EXPECT_EQ(preview[i].to.x, started[i].to.x);
        EXPECT_EQ(preview[i].to.z, started[i].to.z);
        EXPECT_EQ(preview[i].to.heading, started[i].to.heading);
    }
}

TEST(MapTurn, PreviewIsWhatStartDoes)
{
    struct Case {
        const char* name;
        TurnTexts turn;
        std::optional<OffsetTexts> offsets;
        std::size_t moves;
    };
    // The huts, the fence, the crate and the sound; not the tree, nor the
    // sound where it stands at the pivot.
    const Case cases[] = {
        {"a quarter turn about the area's centre", {"90", std::nullopt}, std::nullopt, 3},
        {"by 30", {"30", std::nullopt}, std::nullopt, 3},
        {"about a pivot, then shifted", {"-37,5", PivotTexts{"12,5", "-3"}},
            OffsetTexts{"10", "0,5", "-24,12"}, 4},
        {"by 0 with offsets alone", {"0", std::nullopt}, OffsetTexts{"100", "0", "0"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapModel model = model_of(compound);
        model.set_offsets(c.offsets);
        model.set_turn(c.turn);
        EXPECT_EQ(model.preview().moves.size(), c.moves);
        expect_same_moves(model.preview().moves, start(compound, c.offsets, c.turn));
    }
}

TEST(MapTurn, TheOutlineTurnsAboutTheCentre)
{
    MapModel model = model_of(compound);
    model.set_turn(TurnTexts{"90", std::nullopt});
    ASSERT_TRUE(model.pivot());
    EXPECT_DOUBLE_EQ(model.pivot()->x, 55);
    EXPECT_DOUBLE_EQ(model.pivot()->z, 55);
    const std::vector<MapPoint>& outline = model.preview().outline;
    ASSERT_EQ(outline.size(), 4U);
    // The lower left corner goes to the upper left, and so on clockwise.
    const double expected[4][2] = {{30, 80}, {30, 30}, {80, 30}, {80, 80}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(outline[i].x, expected[i][0]);
        EXPECT_EQ(outline[i].z, expected[i][1]);
    }
}

TEST(MapTurn, NoPreviewWithoutAnAreaOrANumber)
{
    MapModel model = model_of(compound);
    model.set_turn(TurnTexts{"9O", std::nullopt});
    EXPECT_TRUE(model.preview().moves.empty());
    EXPECT_FALSE(model.angle());
    model.set_turn(TurnTexts{"90", std::nullopt});
    model.clear_area();
    EXPECT_TRUE(model.preview().moves.empty());
    EXPECT_FALSE(model.pivot());
    model.set_turn(std::nullopt);
    model.set_corners(around_it);
    EXPECT_TRUE(model.preview().moves.empty());
    EXPECT_FALSE(model.handle());
}

// The handle sits above the pivot for no turn; dragged about it, it gives
// the angle, in steps of 15 degrees with Shift, and the preview follows.
TEST(MapTurn, DraggingTheHandleSetsTheAngle)
{
    MapModel model = model_of(compound);
    model.set_turn(TurnTexts{"0", std::nullopt});
    const ScreenPoint pivot = model.viewport().to_screen(*model.pivot());
    ASSERT_TRUE(model.handle());
    EXPECT_DOUBLE_EQ(model.handle()->x, pivot.x);
    EXPECT_DOUBLE_EQ(model.handle()->y, pivot.y - MapModel::handle_radius);

    model.press(MouseButton::left, *model.handle());
    EXPECT_TRUE(model.turning());
    EXPECT_FALSE(model.dragging());
    const ScreenPoint east{pivot.x + 50, pivot.y};
    model.move_to(east);
    EXPECT_EQ(model.angle(), 90);
    expect_same_moves(model.preview().moves, start(compound, std::nullopt, {"90", std::nullopt}));
    // 37 degrees clockwise from up.
    const ScreenPoint at_37{
        pivot.x + 60 * std::sin(37 / 57.29577951308232), pivot.y - 60 * std::cos(37 / 57.29577951308232)};
    model.move_to(at_37, true);
    EXPECT_EQ(model.angle(), 30);
    const MapModel::DragEnd end = model.finish_drag(MouseButton::left, at_37);
    EXPECT_FALSE(end.corners);
    EXPECT_EQ(end.angle, "37");
    EXPECT_FALSE(model.turning());
    EXPECT_EQ(model.angle(), 37);
    expect_same_moves(model.preview().moves, start(compound, std::nullopt, {"37", std::nullopt}));
}

TEST(MapTurn, EscapeKeepsTheAngleBefore)
{
    MapModel model = model_of(compound);
    model.set_turn(TurnTexts{"45", std::nullopt});
    const ScreenPoint pivot = model.viewport().to_screen(*model.pivot());
    model.press(MouseButton::left, *model.handle());
    model.move_to({pivot.x, pivot.y + 50}, false);
    EXPECT_EQ(model.angle(), 180);
    EXPECT_TRUE(model.cancel_drag());
    EXPECT_EQ(model.angle(), 45);
    expect_same_moves(model.preview().moves, start(compound, std::nullopt, {"45", std::nullopt}));
}

TEST(MapTurn, AnglesFromADrag)
{
    struct Case {
        ScreenPoint at; // from a pivot at (100, 100)
        bool snap;
        const char* text;
    };
    const Case cases[] = {
        {{100, 50}, false, "0"},
        {{150, 100}, false, "90"},
        {{100, 150}, false, "180"},
        {{50, 100}, false, "-90"},
        {{99.99, 150}, false, "180"}, // not -180
        {{150, 50}, true, "45"},
        {{140, 50}, true, "45"},
        {{120, 50}, false, "21,8"},
        {{100, 100}, false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(angle_text(angle_towards({100, 100}, c.at, c.snap), ','), c.text);
    }
}

// After "Start" a moved object's heading shows as a tick from where it went.
TEST(MapTurn, HeadingTicksAfterStart)
{
    MapModel model = model_of(compound);
    const ShiftResult result = shift_positions(
        compound, ShiftPlan(std::nullopt, around_it, TurnTexts{"90", std::nullopt}, false, ','));
    model.set_shifted(result.text);
    std::size_t ticks = 0;
    for (const Move& move : model.moves()) {
        const std::optional<ScreenSegment> tick = model.heading_tick(move);
        if (move.from.line == 1) { // the hut: 12.5 + 90
            ASSERT_TRUE(tick);
            EXPECT_NEAR(
                tick->to.x - tick->from.x, MapModel::tick_length * std::sin(102.5 / 57.29577951308232), 1e-9);
            EXPECT_NEAR(tick->to.y - tick->from.y,
                -MapModel::tick_length * std::cos(102.5 / 57.29577951308232), 1e-9);
        }
        ticks += tick ? 1U : 0U;
    }
    // The hut and the fence; the crate has no rotation, the sound no heading.
    EXPECT_EQ(ticks, 2U);
}

// Both windows draw the handle where a press picks it up, and each moved
// object's heading from where it went.
TEST(MapTurn, DrawnWhereTheModelSaysItIs)
{
    MapModel model = model_of(compound);
    model.set_turn(TurnTexts{"90", std::nullopt});
    std::vector<std::uint32_t> bits(240 * 240);
    const PixelBuffer image{bits.data(), 240, 240, 240};
    const auto colour_at = [&bits](ScreenPoint at) {
        return bits[static_cast<std::size_t>(at.y) * 240 + static_cast<std::size_t>(at.x)];
    };
    PixelMerger merger;
    plot_points(image, model, merger);
    ASSERT_TRUE(model.handle());
    EXPECT_EQ(colour_at(*model.handle()), colours::turn);

    model.set_shifted(shift_positions(
        compound, ShiftPlan(std::nullopt, around_it, TurnTexts{"90", std::nullopt}, false, ','))
                          .text);
    model.set_turn(std::nullopt);
    plot_points(image, model, merger);
    const Move& hut = model.moves().front();
    const std::optional<ScreenSegment> tick = model.heading_tick(hut);
    ASSERT_TRUE(tick);
    // Its far end: a pixel off the line where it ends, rounding aside.
    const ScreenPoint end{tick->to.x - 0.5 * (tick->to.x - tick->from.x) / MapModel::tick_length,
        tick->to.y - 0.5 * (tick->to.y - tick->from.y) / MapModel::tick_length};
    EXPECT_EQ(colour_at(end), colours::heading);
}

} // namespace
} // namespace kelvadrin::map
