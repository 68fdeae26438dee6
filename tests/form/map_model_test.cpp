// The map window's behaviour without a window: the mouse draws, pans and
// zooms, Escape cancels, the view follows the boxes until the user moves it.
#include "map_model.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvadrin::map {
namespace {

// Four objects in a square from (0, 0) to (100, 100), shown in a 240 by
// 240 view: two pixels a unit, (0, 0) at (20, 220).
const std::string square = "Object.create Props/Crate_small\r\n"
                           "Object.absolutePosition 0/5/0\r\n"
                           "Object.absolutePosition 100/5/0\r\n"
                           "Object.create Vehicles/Jeep\r\n"
                           "Object.absolutePosition 0/5/100\r\n"
                           "Object.absolutePosition 100/5/100\r\n";

// The size is set before the script, so the view that follows the script has something to fit
// into. 240 pixels less a margin of 20 on both sides leave 200 for 100 units.
MapModel model_of(const std::string& script, char separator = ',')
{
    MapModel model;
    model.set_decimal_separator(separator);
    model.resize(240, 240);
    model.set_script(script);
    return model;
}

// A whole drag with the left button: press, a stop half way, the end, release. Returns what
// release() gives, which is empty when no area was drawn.
std::optional<CornerTexts> drag(MapModel& model, ScreenPoint from, ScreenPoint to)
{
    model.press(MouseButton::left, from);
    model.move_to({(from.x + to.x) / 2, (from.y + to.y) / 2});
    model.move_to(to);
    return model.release(MouseButton::left, to);
}

TEST(MapModel, ShowsEverythingAtFirst)
{
    const MapModel model = model_of(square);
    EXPECT_DOUBLE_EQ(model.viewport().scale(), 2);
    // Nobody called show_all(): setting the script is enough to fit the view. Screen y grows
    // downwards, so z 0 is near the bottom, at 220.
    const ScreenPoint origin = model.viewport().to_screen({0, 0});
    EXPECT_DOUBLE_EQ(origin.x, 20);
    EXPECT_DOUBLE_EQ(origin.y, 220);
}

TEST(MapModel, DragInAnyDirectionGivesOrderedCorners)
{
    // From (10, 20) to (60, 90) in the world, dragged from each corner.
    const ScreenPoint low_left{40, 180}, up_right{140, 40}, up_left{40, 40}, low_right{140, 180};
    const std::pair<ScreenPoint, ScreenPoint> drags[]
        = {{low_left, up_right}, {up_right, low_left}, {up_left, low_right}, {low_right, up_left}};
    for (const auto& [from, to] : drags) {
        MapModel model = model_of(square);
        const std::optional<CornerTexts> corners = drag(model, from, to);
        ASSERT_TRUE(corners);
        // From pixels back to the world: (40 - 20) / 2 is 10, (220 - 180) / 2 is 20, and the far
        // corner gives 60 and 90 likewise.
        EXPECT_EQ(*corners, (CornerTexts{"10,000", "20,000", "60,000", "90,000"}));
        EXPECT_FALSE(model.dragging());
        ASSERT_TRUE(model.area());
        // The model keeps the same texts it hands out, so the fields and the map agree on the
        // area.
        EXPECT_EQ(model.area()->texts(), *corners);
    }
}

TEST(MapModel, CountsTheObjectsInsideWhileDragging)
{
    MapModel model = model_of(square);
    model.press(MouseButton::left, {10, 230}); // (-5, -5)
    model.move_to({230, 200}); // (105, 10): the two lower objects
    EXPECT_TRUE(model.dragging());
    // Counted before any release: the area being dragged is used, not one already set.
    EXPECT_EQ(model.inside_count(), 2U);
    EXPECT_EQ(model.inside_text(), "2 Objekte im Bereich");
    model.move_to({30, 200}); // (5, 10)
    EXPECT_EQ(model.inside_text(), "1 Objekt im Bereich");
    // Only two pixels from where the button went down, yet still a drag: once begun, it does not
    // turn back into a click, and the text says 0 instead of going blank.
    model.move_to({12, 228}); // (-4, -4)
    EXPECT_EQ(model.inside_text(), "0 Objekte im Bereich");
}

TEST(MapModel, EscapeCancelsTheDragAndKeepsTheAreaBefore)
{
    MapModel model = model_of(square);
    // A small area around (0, 0) with one object in it, so the counts tell it from the dragged
    // one, which holds four.
    model.set_corners({"-1", "-1", "1", "1"});
    model.press(MouseButton::left, {10, 230});
    model.move_to({230, 10});
    EXPECT_EQ(model.inside_count(), 4U);
    EXPECT_TRUE(model.cancel_drag());
    EXPECT_FALSE(model.dragging());
    EXPECT_EQ(model.area()->texts(), (CornerTexts{"-1", "-1", "1", "1"}));
    EXPECT_EQ(model.inside_count(), 1U);
    EXPECT_FALSE(model.release(MouseButton::left, {230, 10})) << "the release after Escape draws nothing";
    // Returns whether there was a drag to cancel, so the second call gives false.
    EXPECT_FALSE(model.cancel_drag());
}

TEST(MapModel, LosingTheMouseEndsADragAndAPan)
{
    MapModel model = model_of(square);
    model.press(MouseButton::left, {10, 230});
    model.move_to({230, 10});
    // Ends the drag as Escape does, leaving no area behind, since there was none before it.
    model.lose_mouse();
    EXPECT_FALSE(model.dragging());
    EXPECT_FALSE(model.area());
    model.press(MouseButton::right, {100, 100});
    model.lose_mouse();
    // No button was released, but the pan is over, so this move must leave the origin at x 20.
    model.move_to({150, 150});
    EXPECT_DOUBLE_EQ(model.viewport().to_screen({0, 0}).x, 20);
}

TEST(MapModel, AClickDrawsNoArea)
{
    MapModel model = model_of(square);
    // Two pixels each way is too little for a drag. Without this, a click would replace the area
    // with a tiny one.
    EXPECT_FALSE(drag(model, {100, 100}, {102, 98}));
    EXPECT_FALSE(model.area());
    EXPECT_EQ(model.inside_text(), "");
}

TEST(MapModel, TypedCornersSetTheArea)
{
    MapModel model = model_of(square);
    // The corners are given in reverse: x from -0.5 to 100, z from 50 to 100, which holds the two
    // objects at z 100.
    model.set_corners({"100", "100", "-0,5", "50"});
    ASSERT_TRUE(model.area());
    EXPECT_EQ(model.inside_count(), 2U);
    // A corner that cannot be read takes the earlier area away; the old one must not stay on the
    // map under fields that say something else.
    model.set_corners({"100", "100", "-0.5", "50"}); // not a number with ","
    EXPECT_FALSE(model.area());
    MapModel point_model = model_of(square, '.');
    point_model.set_corners({"100", "100", "-0.5", "50"});
    EXPECT_EQ(point_model.inside_count(), 2U);
    // A new script is counted afresh.
    point_model.set_script(square + "Object.absolutePosition 70/0/70\r\n");
    EXPECT_EQ(point_model.inside_count(), 3U);
}

TEST(MapModel, RightOrMiddleDragPans)
{
    for (const MouseButton button : {MouseButton::right, MouseButton::middle}) {
        MapModel model = model_of(square);
        model.press(button, {100, 100});
        // The view moves with the pointer, 30 right and 10 up, so the origin goes from (20, 220)
        // to (50, 210).
        model.move_to({130, 90});
        EXPECT_FALSE(model.release(button, {130, 90}));
        const ScreenPoint origin = model.viewport().to_screen({0, 0});
        EXPECT_DOUBLE_EQ(origin.x, 50);
        EXPECT_DOUBLE_EQ(origin.y, 210);
        EXPECT_FALSE(model.area());
        model.move_to({0, 0});
        EXPECT_DOUBLE_EQ(model.viewport().to_screen({0, 0}).x, 50) << "released, it pans no more";
    }
}

TEST(MapModel, FollowsTheBoxesUntilTheUserMovesTheView)
{
    MapModel model = model_of(square);
    // 200 units across 200 pixels gives a scale of 1: a new script is fitted again as long as the
    // view is untouched.
    model.set_script("Object.absolutePosition 0/0/0\r\nObject.absolutePosition 200/0/0\r\n");
    EXPECT_DOUBLE_EQ(model.viewport().scale(), 1);
    // One step of the wheel multiplies the scale by 1.25, and from here on the view is the user's.
    model.wheel({120, 120}, 1);
    EXPECT_DOUBLE_EQ(model.viewport().scale(), 1.25);
    model.set_script(square);
    EXPECT_DOUBLE_EQ(model.viewport().scale(), 1.25) << "the user's view stays";
    model.show_all();
    EXPECT_DOUBLE_EQ(model.viewport().scale(), 2);
}

// "Alles zeigen" shows every object, however far apart, up to the ends of a
// double's range.
TEST(MapModel, ShowingAllShowsEveryObject)
{
    std::string camp;
    for (int i = 0; i < 50; ++i)
        camp += "Object.absolutePosition " + std::to_string(i * 10) + "/0/" + std::to_string(i * 7) + "\r\n";
    const struct {
        const char* name;
        std::string script;
    } rows[] = {
        {"one far from the rest", camp + "Object.absolutePosition 100000000/0/0\r\n"},
        {"near the largest double",
            "Object.absolutePosition 1.7e308/0/1.7e308\r\n"
            "Object.absolutePosition 1.6e308/0/1.65e308\r\n"},
        {"across the whole range",
            "Object.absolutePosition -1.7e308/0/-1.7e308\r\n"
            "Object.absolutePosition 1.7e308/0/1.7e308\r\n"
            "Object.absolutePosition 0/0/0\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MapModel model = model_of(square);
        // Without this the new script would be fitted by itself, and the test would pass even if
        // show_all() did nothing.
        model.wheel({120, 120}, 3); // the user's view, which "Alles zeigen" leaves
        model.set_script(row.script);
        model.show_all();
        for (const MapPoint& object : model.points().objects) {
            // The last script is 3.4e308 wide, more than a double can hold, so taking the smallest
            // x from the largest in doubles would give infinity.
            const ScreenPoint at
                = model.viewport().to_screen({static_cast<double>(object.x), static_cast<double>(object.z)});
            // The slack of 1e-6 pixels allows for rounding. A position that came out as NaN fails
            // too, as its comparisons are false.
            EXPECT_TRUE(at.x >= MapModel::margin - 1e-6 && at.x <= 240 - MapModel::margin + 1e-6) << at.x;
            EXPECT_TRUE(at.y >= MapModel::margin - 1e-6 && at.y <= 240 - MapModel::margin + 1e-6) << at.y;
        }
        // The scale bar has to keep a label even at such extreme scales.
        EXPECT_FALSE(model.scale_text(model.scale_bar(60)).empty());
    }
}

// After a whole-map "Start" the combat area is drawn where it went, the old
// outline beside it.
TEST(MapModel, AMovedOutlineIsDrawnWhereItWent)
{
    const std::string area = "CombatArea.addAreaPoint 0/0\r\nCombatArea.addAreaPoint 100/0\r\n"
                             "CombatArea.addAreaPoint 100/100\r\n";
    const struct {
        const char* name;
        std::string shifted;
        std::size_t moved_points;
    } rows[] = {
        {"moved",
            "CombatArea.addAreaPoint 10/0\r\nCombatArea.addAreaPoint 110/0\r\n"
            "CombatArea.addAreaPoint 110/100\r\n",
            3},
        {"not moved (the area only)", area, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MapModel model = model_of(area);
        model.set_shifted(row.shifted);
        // Stops here on a wrong size, as the first point is read below. A shifted outline equal to
        // the old one counts as no move and gives no points.
        ASSERT_EQ(model.moved_outline().size(), row.moved_points);
        if (row.moved_points > 0) {
            EXPECT_EQ(model.moved_outline()[0].x, 10);
        }
        model.set_shifted({}); // the lower box edited
        EXPECT_TRUE(model.moved_outline().empty());
    }
}

TEST(MapModel, ShiftedTextShowsMovesAndWidensTheView)
{
    MapModel model = model_of(square);
    // The first object goes from x 0 to 200 and the second stays where it was, so there is one
    // move. Its line is 1 because lines are counted from zero.
    model.set_shifted("Object.create Props/Crate_small\r\n"
                      "Object.absolutePosition 200/5/0\r\n"
                      "Object.absolutePosition 100/5/0\r\n");
    ASSERT_EQ(model.moves().size(), 1U);
    EXPECT_EQ(model.moves()[0].to.line, 1U);
    EXPECT_DOUBLE_EQ(model.viewport().scale(), 1) << "0 to 200 across 200 pixels";
    // The text is the same as before, but setting it still drops the moves.
    model.set_script(square);
    EXPECT_TRUE(model.moves().empty()) << "a new script has not moved yet";
}

TEST(MapModel, StatusNamesTheNearestObject)
{
    MapModel model = model_of(square);
    EXPECT_EQ(model.status_text(), "");
    model.move_to({222, 20}); // (101, 100)
    EXPECT_EQ(model.status_text(), "x 101,000  z 100,000  Vehicles/Jeep, Zeile 6");
    model.move_to({120, 120});
    EXPECT_EQ(model.status_text(), "x 50,000  z 50,000");
    // One pixel off the object at (0, 0) both ways. This gives the line counted from zero, unlike
    // the status text.
    EXPECT_EQ(model.object_line_at({21, 219}), 1U);
    EXPECT_FALSE(model.object_line_at({120, 120}));
}

TEST(MapModel, ScaleBarInTheUsersNotation)
{
    MapModel model = model_of(square);
    model.wheel({0, 0}, 20); // 173 pixels a unit
    // At most 100 pixels are allowed. One unit would take 173, so the bar goes down to half a
    // unit, about 87 pixels.
    const ScaleBar bar = model.scale_bar(100);
    EXPECT_DOUBLE_EQ(bar.units, 0.5);
    EXPECT_EQ(model.scale_text(bar), "0,5");
    // A large round number is written without decimals; near the end of a double's range the text
    // changes to an exponent and stays short.
    EXPECT_EQ(model.scale_text({1e15, 1}), "1000000000000000");
    EXPECT_EQ(model.scale_text({5e307, 1}), "5e+307");
}

} // namespace
} // namespace kelvadrin::map
