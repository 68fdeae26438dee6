// The shift within an area and of the whole map.
#include "LineResult.h"
#include "shift.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace kelvadrin {
namespace {

// Zero offsets leave the values alone, yet a line they apply to still counts as shifted, so the
// tests can use them to see which lines were chosen.
const OffsetTexts zero{"0", "0", "0"};
// Written with a decimal comma, as the plans here are made with ','. A position of 50/1/50 becomes
// 60/1.5/25.88, since 50 - 24.12 = 25.88.
const OffsetTexts typed{"10", "0,5", "-24,12"};

struct MapLineCase {
    const char* name;
    std::string line;
    OffsetTexts offsets;
    // Without a value there is no limit by place.
    std::optional<CornerTexts> area;
    // Matters only without an area: it then lets area points and sound positions move too. With an
    // area, sounds inside move whether it is set or not, and area points stay either way.
    bool whole_map;
    // Moved numbers are written with a point, whatever notation the line or the offsets used.
    std::string result; // the line as the result holds it
    // For a line whose coordinates were read, this is the coordinates alone with points turned to
    // commas, as "100.5/1/50" gives "100,5/1/50". A line passed over, such as one naming a
    // variable, leaves its whole text here unchanged.
    std::string working; // the working text after the line
    std::string failure; // empty when the line does not fail
};

// Corners are given as x1, z1, x2, z2; the height has no bound.
const CornerTexts square{"0", "0", "100", "100"};
// The same square from its opposite corner. The bounds must be put in order for each axis, or
// nothing could lie between 100 and 0.
const CornerTexts square_from_far_corner{"100", "100", "0", "0"};
// Here x runs upwards and z downwards, so ordering the two corners as whole pairs would not be
// enough.
const CornerTexts square_from_other_corners{"0", "100", "100", "0"};
const std::optional<CornerTexts> anywhere;

// The rows fix an order of checks: first the line's own coordinates, even outside the area, then
// the area's bounds, then the offsets, and these only for a line that is to move. So 50/y/50
// reports 'y' although a bound is empty, while bad offsets do no harm to a line at 500/1/500.
// Bounds are inclusive, and are compared at more than a double's precision.
const MapLineCase map_line_cases[] = {
    {"inside", "Object.absolutePosition 50/1/50", typed, square, false,
        "Object.absolutePosition 60/1.5/25.88", "50/1/50", ""},
    {"height does not count", "Object.absolutePosition 50/-9999/50", typed, square, false,
        "Object.absolutePosition 60/-9998.5/25.88", "50/-9999/50", ""},
    {"on the lower x bound", "Object.absolutePosition 0/1/50", typed, square, false,
        "Object.absolutePosition 10/1.5/25.88", "0/1/50", ""},
    {"on the upper x bound", "Object.absolutePosition 100/1/50", typed, square, false,
        "Object.absolutePosition 110/1.5/25.88", "100/1/50", ""},
    {"on the lower z bound", "Object.absolutePosition 50/1/0", typed, square, false,
        "Object.absolutePosition 60/1.5/-24.12", "50/1/0", ""},
    {"on the upper z bound", "Object.absolutePosition 50/1/100,0", typed, square, false,
        "Object.absolutePosition 60/1.5/75.88", "50/1/100,0", ""},
    {"negative zero on a bound", "Object.absolutePosition -0/1/50", typed, square, false,
        "Object.absolutePosition 10/1.5/25.88", "-0/1/50", ""},
    {"outside in x", "Object.absolutePosition 100.5/1/50", typed, square, false,
        "Object.absolutePosition 100.5/1/50", "100,5/1/50", ""},
    {"outside in z", "Object.absolutePosition 50/1/-0.001", typed, square, false,
        "Object.absolutePosition 50/1/-0.001", "50/1/-0,001", ""},
    // Beyond a double's precision, but not beyond the reading's.
    {"just past a bound", "Object.absolutePosition 100.0000000000000001/1/50", typed, square, false,
        "Object.absolutePosition 100.0000000000000001/1/50", "100,0000000000000001/1/50", ""},
    {"on a bound given with the same digits", "Object.absolutePosition 100.0000000000000001/1/50", typed,
        CornerTexts{"0", "0", "100,0000000000000001", "100"}, false, "Object.absolutePosition 110/1.5/25.88",
        "100,0000000000000001/1/50", ""},
    {"a bound beyond a double", "Object.absolutePosition 1E300/1/50", zero,
        CornerTexts{"0", "0", "1E400", "100"}, false, "Object.absolutePosition 1E300/1/50", "1E300/1/50", ""},
    {"corners from the far one", "Object.absolutePosition 50/1/50", typed, square_from_far_corner, false,
        "Object.absolutePosition 60/1.5/25.88", "50/1/50", ""},
    {"corners from the other two", "Object.absolutePosition 100/1/0", typed, square_from_other_corners, false,
        "Object.absolutePosition 110/1.5/-24.12", "100/1/0", ""},
    {"variable stays inside an area", "Object.absolutePosition v_spawn", typed, square, true,
        "Object.absolutePosition v_spawn", "Object.absolutePosition v_spawn", ""},
    {"area point stays without whole map", "CombatArea.addAreaPoint 1/2", typed, anywhere, false,
        "CombatArea.addAreaPoint 1/2", "CombatArea.addAreaPoint 1/2", ""},
    {"area point moves in x and z", "CombatArea.addAreaPoint 1/2", typed, anywhere, true,
        "CombatArea.addAreaPoint 11/-22.12", "1/2", ""},
    {"area point keeps its indentation and case", "\t combatarea.ADDAREAPOINT\t1,5/2", typed, anywhere, true,
        "\t combatarea.ADDAREAPOINT\t11.5/-22.12", "1,5/2", ""},
    {"area point needs no height offset", "CombatArea.addAreaPoint 1/2", {"1", "Edit2", "1"}, anywhere, true,
        "CombatArea.addAreaPoint 2/3", "1/2", ""},
    // Moving the points within an area would dent the outline.
    {"area point stays with an area", "CombatArea.addAreaPoint 100/0", typed, square, true,
        "CombatArea.addAreaPoint 100/0", "CombatArea.addAreaPoint 100/0", ""},
    {"area point variable stays", "CombatArea.addAreaPoint v_corner", typed, anywhere, true,
        "CombatArea.addAreaPoint v_corner", "CombatArea.addAreaPoint v_corner", ""},
    {"area point with a height", "CombatArea.addAreaPoint 1/2/3", typed, anywhere, true,
        "CombatArea.addAreaPoint 1/2/3", "1/2/3", "'2/3' is not a valid floating point value"},
    {"area point with one number", "CombatArea.addAreaPoint 5", typed, anywhere, true,
        "CombatArea.addAreaPoint 5", "5", "'' is not a valid floating point value"},
    {"area's corners stay", "CombatArea.min 0/0", typed, anywhere, true, "CombatArea.min 0/0",
        "CombatArea.min 0/0", ""},
    {"area's far corner stays", "CombatArea.max 0/0", typed, anywhere, true, "CombatArea.max 0/0",
        "CombatArea.max 0/0", ""},
    {"longer area word stays", "CombatArea.addAreaPoints 1/2", typed, anywhere, true,
        "CombatArea.addAreaPoints 1/2", "CombatArea.addAreaPoints 1/2", ""},
    {"sound stays without whole map", "ObjectTemplate.position 1/2/3", typed, anywhere, false,
        "ObjectTemplate.position 1/2/3", "ObjectTemplate.position 1/2/3", ""},
    {"sound moves", "  objecttemplate.POSITION 1/2/3", typed, anywhere, true,
        "  objecttemplate.POSITION 11/2.5/-21.12", "1/2/3", ""},
    {"sound inside", "ObjectTemplate.position 0/500/100", typed, square, false,
        "ObjectTemplate.position 10/500.5/75.88", "0/500/100", ""},
    {"sound outside", "ObjectTemplate.position 0/500/-1", typed, square, false,
        "ObjectTemplate.position 0/500/-1", "0/500/-1", ""},
    {"sound variable stays", "ObjectTemplate.position _pos", typed, anywhere, true,
        "ObjectTemplate.position _pos", "ObjectTemplate.position _pos", ""},
    {"sound needs the height offset", "ObjectTemplate.position 1/2/3", {"1", "Edit2", "1"}, anywhere, true,
        "ObjectTemplate.position 1/2/3", "1/2/3", "'Edit2' is not a valid floating point value"},
    {"sound coordinate too large", "ObjectTemplate.position 1/1E400/3", typed, anywhere, true,
        "ObjectTemplate.position 1/1E400/3", "1/1E400/3", "Floating point overflow"},
    {"bad number outside the area", "Object.absolutePosition 500/2.5x/500", typed, square, false,
        "Object.absolutePosition 500/2.5x/500", "500/2,5x/500", "'2,5x' is not a valid floating point value"},
    {"too large outside the area", "Object.absolutePosition 500/1E400/500", typed, square, false,
        "Object.absolutePosition 500/1E400/500", "500/1E400/500", "Floating point overflow"},
    {"bad sound outside the area", "ObjectTemplate.position 500/1/x", typed, square, false,
        "ObjectTemplate.position 500/1/x", "500/1/x", "'x' is not a valid floating point value"},
    {"bad bound", "Object.absolutePosition 50/1/50", typed, CornerTexts{"0", "0", "1OO", "100"}, false,
        "Object.absolutePosition 50/1/50", "50/1/50", "'1OO' is not a valid floating point value"},
    {"first bad bound is named", "Object.absolutePosition 50/1/50", typed, CornerTexts{"0", "a", "b", "100"},
        false, "Object.absolutePosition 50/1/50", "50/1/50", "'a' is not a valid floating point value"},
    {"bound read in the regional notation", "Object.absolutePosition 50/1/50", typed,
        CornerTexts{"0", "0", "99.5", "100"}, false, "Object.absolutePosition 50/1/50", "50/1/50",
        "'99.5' is not a valid floating point value"},
    {"bad bound checked before the offsets", "Object.absolutePosition 50/1/50", {"x", "0", "0"},
        CornerTexts{"0", "0", "", "100"}, false, "Object.absolutePosition 50/1/50", "50/1/50",
        "'' is not a valid floating point value"},
    {"bad bound checked after the coordinates", "Object.absolutePosition 50/y/50", typed,
        CornerTexts{"0", "0", "", "100"}, false, "Object.absolutePosition 50/y/50", "50/y/50",
        "'y' is not a valid floating point value"},
    {"bad bound needs no other line", "CombatArea.addAreaPoint 1/2", typed, CornerTexts{"x", "x", "x", "x"},
        false, "CombatArea.addAreaPoint 1/2", "CombatArea.addAreaPoint 1/2", ""},
    {"bad offset needs no line outside", "Object.absolutePosition 500/1/500", {"Edit1", "Edit2", "Edit3"},
        square, false, "Object.absolutePosition 500/1/500", "500/1/500", ""},
    {"bad offset fails inside", "Object.absolutePosition 50/1/50", {"Edit1", "Edit2", "Edit3"}, square, false,
        "Object.absolutePosition 50/1/50", "50/1/50", "'Edit1' is not a valid floating point value"},
};

TEST(ShiftMapLine, Table)
{
    for (const MapLineCase& c : map_line_cases) {
        SCOPED_TRACE(c.name);
        // The ',' governs the numbers the user types, so a bound of "99.5" fails, while
        // coordinates in a script are read with either sign.
        const ShiftPlan plan(c.offsets, c.area, c.whole_map, ',');
        expect_line_result(shift_positions(c.line, plan), c.result, c.working, c.failure);
    }
}

TEST(ShiftMap, CountsEachKind)
{
    // Any coordinate of 200 or -200 lies outside the square used below, which leaves one position,
    // one area point and two sounds inside.
    const std::string source = "Object.absolutePosition 1/1/1\r\n"
                               "Object.absolutePosition 200/1/1\r\n"
                               "Object.absolutePosition 1/1/200\r\n"
                               "CombatArea.addAreaPoint 1/1\r\n"
                               "CombatArea.addAreaPoint 200/1\r\n"
                               "ObjectTemplate.position 1/1/1\r\n"
                               "ObjectTemplate.position 1/1/1\r\n"
                               "ObjectTemplate.position 1/1/-200\r\n";
    // The outside count is for object positions alone: with the square it stays at 2, although a
    // sound at z -200 lies outside as well.
    struct Case {
        std::optional<CornerTexts> area;
        bool whole_map;
        std::size_t positions, area_points, sounds, outside;
    };
    // The last two rows agree because an area takes away the whole map's effect: the area point at
    // 1/1 stays although it lies inside.
    const Case cases[] = {
        {anywhere, false, 3, 0, 0, 0},
        {anywhere, true, 3, 2, 3, 0},
        {square, false, 1, 0, 2, 2},
        {square, true, 1, 0, 2, 2},
    };
    for (const Case& c : cases) {
        // All offsets are zero here, so the counts tell which lines were chosen and not whether a
        // number changed.
        const ShiftResult r = shift_positions(source, ShiftPlan(zero, c.area, c.whole_map, ','));
        EXPECT_FALSE(r.failure);
        EXPECT_EQ(r.counts.shifted_lines, c.positions);
        EXPECT_EQ(r.counts.shifted_area_points, c.area_points);
        EXPECT_EQ(r.counts.shifted_sound_positions, c.sounds);
        EXPECT_EQ(r.counts.position_lines_outside, c.outside);
    }
}

// An area point has no height: the height shown is the last one read.
TEST(ShiftMap, AreaPointEchoesXAndZ)
{
    // The area point comes second, so that a height from an earlier line is there to be kept.
    const ShiftResult r = shift_positions("Object.absolutePosition 1/2,5/3\r\nCombatArea.addAreaPoint 7/8",
        ShiftPlan(typed, anywhere, true, ','));
    EXPECT_EQ(r.echo_x, "7");
    // Still the height of the first line, in the comma notation of the working text.
    EXPECT_EQ(r.echo_y, "2,5");
    EXPECT_EQ(r.echo_z, "8");
}

// Lines outside the area and lines of other kinds come back byte for byte,
// and a failure in the middle stops the rewrite there.
TEST(ShiftMap, LeavesTheRestAsItWas)
{
    // The faulty sound stands before a position that would otherwise move. Leading and trailing
    // zeros in the numbers reveal any line that was rewritten without need.
    const std::string source = "rem base\r\n"
                               "Object.absolutePosition 0010.50/1/5\r\n"
                               "Object.absolutePosition 0110.50/1/5\r\n"
                               "CombatArea.addAreaPoint 0010.50/5\r\n"
                               "CombatArea.min 0/0\r\n"
                               "ObjectTemplate.position 0010.50/1/x\r\n"
                               "Object.absolutePosition 0010.50/1/5";
    // The whole map is asked for together with an area, so the area point at 0010.50/5 must stay
    // although it is inside.
    const ShiftResult r = shift_positions(source, ShiftPlan({"1", "1", "1"}, square, true, ','));
    ASSERT_TRUE(r.failure);
    // Lines count from 0, so the sixth line, the sound with "x", is number 5.
    EXPECT_EQ(r.failure->line, 5U);
    // The move made before the failure stays, as 10.5 + 1 = 11.5 shows. The last line is inside
    // the area but keeps its 0010.50, and it still gains the CR LF that the source lacks.
    EXPECT_EQ(r.text,
        "rem base\r\n"
        "Object.absolutePosition 11.5/2/6\r\n"
        "Object.absolutePosition 0110.50/1/5\r\n"
        "CombatArea.addAreaPoint 0010.50/5\r\n"
        "CombatArea.min 0/0\r\n"
        "ObjectTemplate.position 0010.50/1/x\r\n"
        "Object.absolutePosition 0010.50/1/5\r\n");
    // Counts stop at the failure too: the last line would have been a second shifted one.
    EXPECT_EQ(r.counts.shifted_lines, 1U);
    EXPECT_EQ(r.counts.shifted_area_points, 0U);
    EXPECT_EQ(r.counts.position_lines_outside, 1U);
}

// The plan keeps the texts it was made from, for its messages.
TEST(ShiftMap, PlanOwnsItsTexts)
{
    // Declared empty outside the block so that the plan can be built from strings that end before
    // it is used.
    std::optional<ShiftPlan> plan;
    {
        // Both strings are destroyed at the closing brace. A plan that held views of them would
        // read dead memory when it puts its message together.
        const std::string offset = "Edit1", bound = "1OO";
        plan.emplace(OffsetTexts{offset, offset, offset}, CornerTexts{bound, "0", "0", "0"}, false, ',');
    }
    const ShiftResult r = shift_positions("Object.absolutePosition 1/2/3", *plan);
    ASSERT_TRUE(r.failure);
    // Offsets and bound are all bad, and the bound is named because bounds are checked first.
    EXPECT_EQ(r.failure->message, "'1OO' is not a valid floating point value");
}

// A number the user gave that is not one is named as the fault, so the
// window can point at its field; a line's own bad number is the line's.
TEST(ShiftMap, FailureNamesTheGivenNumberAtFault)
{
    struct Row {
        const char* name;
        OffsetTexts offsets;
        std::optional<CornerTexts> area;
        std::string line;
        // Empty when no single typed number is to blame, either because the line's own coordinate
        // is bad or because a sum of two valid numbers overflows.
        std::optional<PlanInput> given;
    };
    // In the overflow row 1E308 + 1E308 = 2E308 exceeds the largest double, about 1.8E308, though
    // each number reads well by itself. Where x2 and z2 are both bad, the earlier one is named.
    // The last row's line lies inside the square, as an offset is not looked at otherwise.
    const Row rows[] = {
        {"the line's own coordinate", zero, anywhere, "Object.absolutePosition 1/x/3", std::nullopt},
        {"overflow", {"1E308", "0", "0"}, anywhere, "Object.absolutePosition 1E308/2/3", std::nullopt},
        {"offset of x", {"x", "0", "0"}, anywhere, "Object.absolutePosition 1/2/3", PlanInput::offset_x},
        {"offset of z", {"0", "0", "z"}, anywhere, "Object.absolutePosition 1/2/3", PlanInput::offset_z},
        {"first corner's z", zero, CornerTexts{"0", "z1", "9", "9"}, "Object.absolutePosition 1/2/3",
            PlanInput::corner_z1},
        {"second corner's x, the first bad", zero, CornerTexts{"0", "0", "x2", "z2"},
            "Object.absolutePosition 1/2/3", PlanInput::corner_x2},
        {"offset inside the area", {"0", "y", "0"}, square, "Object.absolutePosition 1/2/3",
            PlanInput::offset_y},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The leading rem line puts the tested line at number 1, so a line number left at its
        // initial 0 would show.
        const ShiftResult r
            = shift_positions("rem\r\n" + row.line, ShiftPlan(row.offsets, row.area, false, ','));
        // Ends the test before the empty failure could be dereferenced.
        ASSERT_TRUE(r.failure);
        EXPECT_EQ(r.failure->line, 1U);
        EXPECT_EQ(r.failure->given, row.given);
    }
}

// Neighbouring numbers of 18 significant digits differ in extended precision,
// though most of them are one double.
TEST(ShiftMap, AreaComparesAsTheDecimalTextsDo)
{
    // A fixed seed repeats the same numbers on each run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    // The upper limit leaves room for n + 1 to keep 18 digits.
    std::uniform_int_distribution<std::uint64_t> digits(100'000'000'000'000'000, 999'999'999'999'999'998);
    // At most 17 decimals leave an 18-digit number at least one digit before its comma; with 0 the
    // comma stands last.
    std::uniform_int_distribution<std::size_t> decimals(0, 17);
    const auto text = [](std::uint64_t n, std::size_t point, bool negative) {
        std::string t = std::to_string(n);
        // The comma goes in so that `point` digits follow it: 123456789012345678 with 3 becomes
        // "123456789012345,678".
        t.insert(t.size() - point, 1, ',');
        return (negative ? "-" : "") + t;
    };
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t n = digits(random);
        const std::size_t point = decimals(random);
        // Odd rounds are negative, so both the lower and the upper bound get tested.
        const bool negative = (i & 1) != 0;
        // The lower bound for a positive x, the upper one for a negative: either
        // way x is inside from n up.
        const std::string bound = text(n, point, negative);
        // Far beyond any 18-digit number, so the near bound alone decides.
        const std::string far = negative ? "-1E30" : "1E30";
        // Both z bounds are 0 and so is the z of each line, which therefore always passes as a
        // value on the bound.
        const CornerTexts area{bound, "0", far, "0"};
        // Doubles between 2^59 and 2^60 are 128 apart, so as whole numbers these three are mostly
        // one double. The 64-bit significand of the x87 format holds each of them exactly. The
        // middle one also shows that the bound itself is inside.
        for (const std::uint64_t x : {n - 1, n, n + 1}) {
            const std::string line = "Object.absolutePosition " + text(x, point, negative) + "/0/0";
            const ShiftResult r = shift_positions(line, ShiftPlan(zero, area, false, ','));
            ASSERT_FALSE(r.failure);
            // Zero offsets change no value, so the count is what tells whether the line was taken
            // as inside.
            EXPECT_EQ(r.counts.shifted_lines, x >= n ? 1U : 0U) << line << " against " << bound;
        }
    }
}

} // namespace
} // namespace kelvadrin
