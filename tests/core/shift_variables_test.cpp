// Positions held in variables: the declarations move with the lines that
// name them.
#include "shift.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace kelvadrin {
namespace {

using Reason = LeftPosition::Reason;

// The user types these with a decimal comma, which matches the ',' handed to the plans below,
// while the scripts are written back with a point. They take 1/2/3 to 11/2.5/-21.12: 1 + 10, 2 +
// 0.5 and 3 - 24.12.
const OffsetTexts typed{"10", "0,5", "-24,12"};
// Two corners in x and z, with no height: 50/1/50 lies inside and moves, while 500/1/50 lies
// outside because of its x.
const CornerTexts square{"0", "0", "100", "100"};
const std::optional<CornerTexts> anywhere;

// The lines joined by CR LF, with one after the last when `ended`.
std::string script(std::initializer_list<const char*> lines, bool ended = false)
{
    // The break goes in front of a line once there is text, so an empty first string would lose
    // its break; the cases all start with a line that has text.
    std::string text;
    for (const char* line : lines)
        text += std::string(text.empty() ? "" : "\r\n") + line;
    // The tables pass `ended` for results only, since the shift is expected to close the last line
    // with CR LF even where the source stops without one.
    return ended ? text + "\r\n" : text;
}

// Rows fill the members by position, so a member added or moved here has to be matched in the
// table; swapping the two counts would still compile.
struct VariableCase {
    const char* name;
    std::string source;
    ShiftPlan plan;
    std::string result;
    std::size_t declarations; // shifted
    std::size_t outside; // declarations left outside the area
    std::vector<LeftPosition> left;
    // What the shift had in hand last: the numbers alone when it read them, the whole line when it
    // passed the line over. After a failure it is the value that failed, with the decimal comma
    // put in, so 1.5x/2/3 shows as 1,5x/2/3.
    std::string working;
    std::string failure; // empty when the shift goes through
    // Counted from 0 and compared only when `failure` has text, so the 0 in the other rows means
    // nothing.
    std::size_t failed_line;
};

// These plans are built from the constants above and copied into the table below at start-up, in
// the order they stand in the file, so they must stay between the two.
const ShiftPlan plain(typed, anywhere, false, ',');
// With no area and the flag set, sounds and combat area points move too; under `plain` a sound
// held in a variable stays. The flag does not move an area point once an area is given, as the row
// with `square` and true shows.
const ShiftPlan whole_map(typed, anywhere, true, ',');
// The flag is off, yet a sound inside the area still moves: 50/2/50 becomes 60/2.5/25.88, while
// 500/2/50 stays and counts as outside.
const ShiftPlan within(typed, square, false, ',');

// A declaration moves because of the lines that use its name, before or after it, and once however
// many there are. Names match whole and without regard to letter case: `P` finds `p`, but v_pos
// does not find v_pos2. One value cannot serve both a position, with three numbers, and an area
// point, with x and z, so mixed kinds leave both declarations alone. A name as the value is
// reported and the run goes on, but a broken number stops it: earlier lines keep their shift,
// later ones their text.
const VariableCase variable_cases[] = {
    {"used after its declaration",
        script({"var v_spawn = 846.3891/153.3537/817.943", "Object.create Spawner",
            "Object.absolutePosition v_spawn"}),
        plain,
        script({"var v_spawn = 856.3891/153.8537/793.823", "Object.create Spawner",
                   "Object.absolutePosition v_spawn"},
            true),
        1, 0, {}, "Object.absolutePosition v_spawn", "", 0},
    {"used before its declaration", script({"Object.absolutePosition v_spawn", "var v_spawn = 1/2/3"}), plain,
        script({"Object.absolutePosition v_spawn", "var v_spawn = 11/2.5/-21.12"}, true), 1, 0, {}, "1/2/3",
        "", 0},
    {"used twice, shifted once",
        script({"Object.absolutePosition v", "var v = 1/2/3", "Object.absolutePosition v"}), plain,
        script({"Object.absolutePosition v", "var v = 11/2.5/-21.12", "Object.absolutePosition v"}, true), 1,
        0, {}, "Object.absolutePosition v", "", 0},
    {"declared twice, both shifted",
        script({"var v = 1/2/3", "Object.absolutePosition v", "var v = 4/5/6", "Object.absolutePosition v"}),
        plain,
        script({"var v = 11/2.5/-21.12", "Object.absolutePosition v", "var v = 14/5.5/-18.12",
                   "Object.absolutePosition v"},
            true),
        2, 0, {}, "Object.absolutePosition v", "", 0},
    {"inside and outside an area",
        script({"var a = 50/1/50", "var b = 500/1/50", "Object.absolutePosition a",
            "Object.absolutePosition b"}),
        within,
        script({"var a = 60/1.5/25.88", "var b = 500/1/50", "Object.absolutePosition a",
                   "Object.absolutePosition b"},
            true),
        1, 1, {}, "Object.absolutePosition b", "", 0},
    {"sound and area point by variable",
        script(
            {"const s = 1/2/3", "ObjectTemplate.position s", "const c = 1/2", "CombatArea.addAreaPoint c"}),
        whole_map,
        script({"const s = 11/2.5/-21.12", "ObjectTemplate.position s", "const c = 11/-22.12",
                   "CombatArea.addAreaPoint c"},
            true),
        2, 0, {}, "CombatArea.addAreaPoint c", "", 0},
    {"area point by variable stays with an area", script({"var c = 100/0", "CombatArea.addAreaPoint c"}),
        ShiftPlan(typed, square, true, ','), script({"var c = 100/0", "CombatArea.addAreaPoint c"}, true), 0,
        0, {}, "CombatArea.addAreaPoint c", "", 0},
    {"sound by variable moves within an area",
        script({"var s = 50/2/50", "ObjectTemplate.position s", "var t = 500/2/50",
            "ObjectTemplate.position t"}),
        within,
        script({"var s = 60/2.5/25.88", "ObjectTemplate.position s", "var t = 500/2/50",
                   "ObjectTemplate.position t"},
            true),
        1, 1, {}, "ObjectTemplate.position t", "", 0},
    {"sound by variable stays without the whole map", script({"var s = 1/2/3", "ObjectTemplate.position s"}),
        plain, script({"var s = 1/2/3", "ObjectTemplate.position s"}, true), 0, 0, {},
        "ObjectTemplate.position s", "", 0},
    {"position and sound share a variable",
        script({"Object.absolutePosition p", "ObjectTemplate.position P", "var p = 1/2/3"}), whole_map,
        script({"Object.absolutePosition p", "ObjectTemplate.position P", "var p = 11/2.5/-21.12"}, true), 1,
        0, {}, "1/2/3", "", 0},
    {"mixed kinds",
        script({"var m = 1/2/3", "Object.absolutePosition m", "CombatArea.addAreaPoint m", "var m = 1/2"}),
        whole_map,
        script(
            {"var m = 1/2/3", "Object.absolutePosition m", "CombatArea.addAreaPoint m", "var m = 1/2"}, true),
        0, 0, {{0, "m", Reason::mixed_kinds}, {3, "m", Reason::mixed_kinds}}, "var m = 1/2", "", 0},
    {"a value that is a name", script({"var v_a = 1/2/3", "var v_b = v_a", "Object.absolutePosition v_b"}),
        plain, script({"var v_a = 1/2/3", "var v_b = v_a", "Object.absolutePosition v_b"}, true), 0, 0,
        {{1, "v_b", Reason::not_numbers}}, "Object.absolutePosition v_b", "", 0},
    {"declared without a value", script({"var v", "Object.absolutePosition v"}), plain,
        script({"var v", "Object.absolutePosition v"}, true), 0, 0, {{0, "v", Reason::not_numbers}},
        "Object.absolutePosition v", "", 0},
    {"declared with nothing after the equals sign", script({"var v =  ", "Object.absolutePosition v"}), plain,
        script({"var v =  ", "Object.absolutePosition v"}, true), 0, 0, {{0, "v", Reason::not_numbers}},
        "Object.absolutePosition v", "", 0},
    {"names joined by slashes", script({"var v = a / b/_c", "Object.absolutePosition v"}), plain,
        script({"var v = a / b/_c", "Object.absolutePosition v"}, true), 0, 0,
        {{0, "v", Reason::not_numbers}}, "Object.absolutePosition v", "", 0},
    {"a name among numbers fails as in a position line",
        script({"var v = 1/b/3", "Object.absolutePosition v"}), plain,
        script({"var v = 1/b/3", "Object.absolutePosition v"}, true), 0, 0, {}, "1/b/3",
        "'b' is not a valid floating point value", 0},
    {"used by a rotation as well",
        script(
            {"var v_p = 0/0/0", "Object.create Tower", "Object.rotation v_p", "Object.absolutePosition v_p"}),
        plain,
        script(
            {"var v_p = 0/0/0", "Object.create Tower", "Object.rotation v_p", "Object.absolutePosition v_p"},
            true),
        0, 0, {{0, "v_p", Reason::used_otherwise, 2}}, "Object.absolutePosition v_p", "", 0},
    {"used by a sound as well, without the whole map",
        script({"Object.absolutePosition V", "ObjectTemplate.position v", "var v = 1/2/3"}), plain,
        script({"Object.absolutePosition V", "ObjectTemplate.position v", "var v = 1/2/3"}, true), 0, 0,
        {{2, "v", Reason::used_otherwise, 1}}, "var v = 1/2/3", "", 0},
    {"used by a rotation alone", script({"var r = 0/90/0", "Object.rotation r"}), plain,
        script({"var r = 0/90/0", "Object.rotation r"}, true), 0, 0, {}, "Object.rotation r", "", 0},
    {"an undeclared variable",
        script({"Object.absolutePosition v_passed", "rem", "Object.absolutePosition v_passed "}), plain,
        script({"Object.absolutePosition v_passed", "rem", "Object.absolutePosition v_passed "}, true), 0, 0,
        {{0, "v_passed", Reason::undeclared}, {2, "v_passed", Reason::undeclared}},
        "Object.absolutePosition v_passed ", "", 0},
    {"names are compared whole",
        script({"var v_pos2 = 1/2/3", "variable v_pos = 1/2/3", "Object.absolutePosition v_pos"}), plain,
        script({"var v_pos2 = 1/2/3", "variable v_pos = 1/2/3", "Object.absolutePosition v_pos"}, true), 0, 0,
        {{2, "v_pos", Reason::undeclared}}, "Object.absolutePosition v_pos", "", 0},
    {"letter case of keyword and name, text before the value kept",
        script({"  VAR V_Pos=1,5/2/3  ", "\tConst\tC_two =\t4/5/6", "object.absoluteposition v_pos",
            "Object.absolutePosition c_TWO"}),
        plain,
        script({"  VAR V_Pos=11.5/2.5/-21.12", "\tConst\tC_two =\t14/5.5/-18.12",
                   "object.absoluteposition v_pos", "Object.absolutePosition c_TWO"},
            true),
        2, 0, {}, "Object.absolutePosition c_TWO", "", 0},
    {"a failing value with its line",
        script({"Object.absolutePosition 1/2/3", "var v = 1.5x/2/3", "Object.absolutePosition v",
            "Object.absolutePosition 4/5/6"}),
        plain,
        script({"Object.absolutePosition 11/2.5/-21.12", "var v = 1.5x/2/3", "Object.absolutePosition v",
                   "Object.absolutePosition 4/5/6"},
            true),
        0, 0, {}, "1,5x/2/3", "'1,5x' is not a valid floating point value", 1},
    {"a failing line before a failing value",
        script({"Object.absolutePosition 1/2/x", "var v = 1.5x/2/3", "Object.absolutePosition v"}), plain,
        script({"Object.absolutePosition 1/2/x", "var v = 1.5x/2/3", "Object.absolutePosition v"}, true), 0,
        0, {}, "1/2/x", "'x' is not a valid floating point value", 0},
    {"a declaration before a failing line, used after it",
        script({"var v = 1/2/3", "Object.absolutePosition 1/2/x", "Object.absolutePosition v"}), plain,
        script({"var v = 11/2.5/-21.12", "Object.absolutePosition 1/2/x", "Object.absolutePosition v"}, true),
        1, 0, {}, "1/2/x", "'x' is not a valid floating point value", 1},
    {"a declaration needs the offsets", script({"var v = 1/2/3", "Object.absolutePosition v"}),
        ShiftPlan({"Edit1", "Edit2", "Edit3"}, anywhere, false, ','),
        script({"var v = 1/2/3", "Object.absolutePosition v"}, true), 0, 0, {}, "1/2/3",
        "'Edit1' is not a valid floating point value", 0},
    {"an unused declaration stays", script({"var v = 1/2/3", "Object.absolutePosition 1/2/3"}), plain,
        script({"var v = 1/2/3", "Object.absolutePosition 11/2.5/-21.12"}, true), 0, 0, {}, "1/2/3", "", 0},
};

TEST(ShiftVariables, Table)
{
    for (const VariableCase& c : variable_cases) {
        SCOPED_TRACE(c.name);
        const ShiftResult r = shift_positions(c.source, c.plan);
        EXPECT_EQ(r.text, c.result);
        EXPECT_EQ(r.counts.shifted_declarations, c.declarations);
        EXPECT_EQ(r.counts.declarations_outside, c.outside);
        EXPECT_EQ(r.left_positions, c.left);
        EXPECT_EQ(r.working_text, c.working);
        if (c.failure.empty()) {
            // The message is streamed only when the expectation fails, which is when there is a
            // failure to read it from.
            EXPECT_FALSE(r.failure) << r.failure->message;
        } else {
            // Ends the whole test, not just this row, because the next two checks read through
            // `failure`.
            ASSERT_TRUE(r.failure);
            EXPECT_EQ(r.failure->message, c.failure);
            EXPECT_EQ(r.failure->line, c.failed_line);
        }
    }
}

// The echo fields show a shifted declaration's value as a position line's;
// an area point leaves the height as it was.
TEST(ShiftVariables, EchoesFollowTheLineOrder)
{
    // The echoes are the numbers as read, before the offsets, in the regional notation: 7.5 in the
    // script shows as 7,5 and not as 17,5.
    struct Case {
        std::string source;
        std::string x, y, z;
    };
    const Case cases[] = {
        {script({"Object.absolutePosition 1/2/3", "Object.absolutePosition v", "var v = 7.5/8/9"}), "7,5",
            "8", "9"},
        {script({"var v = 7.5/8/9", "Object.absolutePosition v", "Object.absolutePosition 1/2/3"}), "1", "2",
            "3"},
        {script({"Object.absolutePosition 1/2/3", "var c = 7/8", "CombatArea.addAreaPoint c"}), "7", "2",
            "8"},
        {script({"Object.absolutePosition 1/2/3", "var v = w", "Object.absolutePosition v"}), "1", "2", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const ShiftResult r = shift_positions(c.source, whole_map);
        EXPECT_EQ(r.echo_x, c.x);
        EXPECT_EQ(r.echo_y, c.y);
        EXPECT_EQ(r.echo_z, c.z);
    }
}

// The lines that name a variable are noted over the whole source, with what
// they read.
TEST(ShiftVariables, UsesAreNotedBeyondAFailure)
{
    // The second line fails on x, between two lines that name a variable. Both names are still
    // expected, so collecting the uses cannot stop where the shifting stops.
    const ShiftResult r
        = shift_positions(script({"Object.absolutePosition Base", "Object.absolutePosition x/2/3",
                              "CombatArea.addAreaPoint\tCorner  "}),
            whole_map);
    ASSERT_TRUE(r.failure);
    ASSERT_EQ(r.variable_uses.size(), 2U);
    EXPECT_EQ(r.variable_uses[0].name, "Base");
    EXPECT_EQ(r.variable_uses[0].line, 0U);
    // A position line reads x, height and z; the area point further down reads only x and z, which
    // gives 2.
    EXPECT_EQ(r.variable_uses[0].coordinates, 3U);
    EXPECT_EQ(r.variable_uses[1].name, "Corner");
    EXPECT_EQ(r.variable_uses[1].line, 2U);
    EXPECT_EQ(r.variable_uses[1].coordinates, 2U);
    // Neither name is declared, and in a script that goes through they would be listed as
    // undeclared; with the failure the list is expected to stay empty.
    EXPECT_TRUE(r.left_positions.empty());
}

} // namespace
} // namespace kelvadrin
