// The turn: objects turned about a point with their headings.
#include "script_edit.h"
#include "shift.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace kelvadrin {
namespace {

using Reason = LeftHeading::Reason;

const std::optional<OffsetTexts> no_offsets;
const std::optional<CornerTexts> anywhere;
const OffsetTexts typed{"10", "0,5", "-24,12"};
// With the zero point as pivot the results are easy to check by hand: a turn by 90 takes x and z
// to z and -x, so 10/0/0 becomes 0/0/-10.
const PivotTexts origin{"0", "0"};

// The lines joined by CR LF, with one after the last.
std::string script(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// The defaults give a turn about the origin, with no area and no shift. The offsets come last here
// but first in the plan, so a case that also shifts has to name pivot and area: turn("90", origin,
// anywhere, typed). A null pivot means the centre of the area; with no area either, the turn fails
// on an empty number.
ShiftPlan turn(std::string angle, std::optional<PivotTexts> pivot = origin,
    std::optional<CornerTexts> corners = anywhere, std::optional<OffsetTexts> offsets = no_offsets)
{
    // The false leaves the whole-map flag off, so the case that turns a combat area point builds
    // its plan itself.
    return ShiftPlan(offsets, corners, TurnTexts{std::move(angle), pivot}, false, ',');
}

struct TurnCase {
    const char* name;
    ShiftPlan plan;
    std::string position, heading; // the results
};

TEST(Turn, ExactValues)
{
    // The corners span x 1000 to 1200 and z 1500 to 1600, so the centre is 1100/1550 and the
    // object lies 16.11 and 25.88 below it. By 90 those differences become -25.88 and 16.11, which
    // gives 1074.12 and 1566.11.
    const CornerTexts around_it{"1000", "1500", "1200", "1600"};
    // The turn comes before the shift: by 90 the object reaches 1524.12 and -1083.89, and the
    // offsets then give 1534.12 and -1108.01. Headings are brought back to within a half turn of
    // 0, so 12.5 + 180 = 192.5 is written -167.5, and -450 gives the same as -90. At 45 the
    // results run to 15 significant digits. Outside the area neither the turn nor the offsets
    // apply.
    const TurnCase cases[] = {
        {"by 0", turn("0"), "1083.89/23.45/1524.12", "12.5/0/0"},
        {"by 90, clockwise seen from above", turn("90"), "1524.12/23.45/-1083.89", "102.5/0/0"},
        {"by 180", turn("180"), "-1083.89/23.45/-1524.12", "-167.5/0/0"},
        {"by -90", turn("-90"), "-1524.12/23.45/1083.89", "-77.5/0/0"},
        {"by 360", turn("360"), "1083.89/23.45/1524.12", "12.5/0/0"},
        {"by -450", turn("-450"), "-1524.12/23.45/1083.89", "-77.5/0/0"},
        {"by 45", turn("45"), "1844.14155640233/23.45/311.289618281754", "57.5/0/0"},
        {"about a pivot", turn("90", PivotTexts{"1000", "1500"}), "1024.12/23.45/1416.11", "102.5/0/0"},
        {"about a pivot in the regional notation", turn("90", PivotTexts{"1000,5", "1500"}),
            "1024.62/23.45/1416.61", "102.5/0/0"},
        {"then shifted", turn("90", origin, anywhere, typed), "1534.12/23.95/-1108.01", "102.5/0/0"},
        {"about the area's centre", turn("90", std::nullopt, around_it), "1074.12/23.45/1566.11",
            "102.5/0/0"},
        {"about the area's centre, then shifted", turn("-90", std::nullopt, around_it, typed),
            "1135.88/23.95/1509.77", "-77.5/0/0"},
        {"outside the area", turn("90", origin, CornerTexts{"0", "0", "100", "100"}, typed),
            "1083.89/23.45/1524.12", "12.5/0/0"},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ShiftResult r
            = shift_positions(script({"Object.create Hut", "Object.absolutePosition 1083.89/23.45/1524.12",
                                  "Object.rotation 12.5/0/0"}),
                c.plan);
        ASSERT_FALSE(r.failure) << r.failure->message;
        // The joined strings are temporaries that live until the comparison is done, and `script`
        // copies their text before that.
        EXPECT_EQ(r.text,
            script({"Object.create Hut", ("Object.absolutePosition " + c.position).c_str(),
                ("Object.rotation " + c.heading).c_str()}));
    }
}

TEST(Turn, Headings)
{
    struct Case {
        const char* rotation;
        const char* angle;
        const char* turned;
    };
    // Results lie above -180 and up to 180: 170 + 20 = 190 becomes -170, while -190 + 10 = -180 is
    // written 180. 0.1 - 0.1 has to be a bare 0, and an angle of 1E-30 is lost against 12.5. Pitch
    // and roll keep their text, as 10.50 and -0.0 show; the heading is written anew, so its comma
    // and blanks go.
    const Case cases[] = {
        {"170/10.50/-0.0", "20", "-170/10.50/-0.0"},
        {"-170/0/0", "-20", "170/0/0"},
        {"90/0/0", "90", "180/0/0"},
        {"-180/0/0", "0", "180/0/0"},
        {"-190/0/0", "10", "180/0/0"},
        {"540/0/0", "0", "180/0/0"}, // beyond a half turn, as hand-edited scripts have it
        {"0.1/0/0", "-0,1", "0/0/0"},
        {"12,5/0/0", "1E-30", "12.5/0/0"},
        {"12.5  /0/0", "0", "12.5/0/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        // The object stands on the pivot, so its position stays 0/0/0 and only the heading can
        // differ. The position line cannot be left out: an object without one keeps its heading.
        const ShiftResult r = shift_positions(script({"Object.create Hut", "Object.absolutePosition 0/0/0",
                                                  (std::string("Object.rotation ") + c.rotation).c_str()}),
            turn(c.angle));
        ASSERT_FALSE(r.failure) << r.failure->message;
        EXPECT_EQ(r.text,
            script({"Object.create Hut", "Object.absolutePosition 0/0/0",
                (std::string("Object.rotation ") + c.turned).c_str()}));
    }
}

// A result that the rounding of its inputs cannot tell from zero is 0; a
// small one from small inputs is a value.
TEST(Turn, ZeroWithinTheRoundingOfItsInputs)
{
    struct Case {
        const char* position;
        ShiftPlan plan;
        const char* turned;
    };
    // At 45 the new z of 1/0/1 is the difference of two equal products, and 0.2 turned by 180
    // about 0.1 lands on 0.1 - 0.1; a remainder from binary rounding must not be written there.
    // 1E-20 may be smaller than such a remainder, but here the inputs are that small too, so
    // -1E-20 is a true result and is kept.
    const Case cases[] = {
        {"1/0/1", turn("45"), "1.4142135623731/0/0"},
        {"0.2/0/0", turn("180", PivotTexts{"0,1", "0"}), "0/0/0"},
        {"1083.89/0/1083.89", turn("45"), "1532.85193812057/0/0"},
        {"1E-20/0/0", turn("90"), "0/0/-1E-20"},
        {"1E-20/0/1E-20", turn("45"), "1.4142135623731E-20/0/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // A position line turns without an Object.create before it. The source has no break at its
        // end, but the result is expected with CR LF.
        const ShiftResult r = shift_positions(std::string("Object.absolutePosition ") + c.position, c.plan);
        ASSERT_FALSE(r.failure) << r.failure->message;
        EXPECT_EQ(r.text, std::string("Object.absolutePosition ") + c.turned + "\r\n");
    }
}

struct ObjectCase {
    const char* name;
    std::string source;
    ShiftPlan plan;
    std::string result;
    // The line, counted from 0, depends on the reason: in these rows a missing rotation or a split
    // is given at the Object.create line, a missing position at the rotation line.
    std::vector<LeftHeading> left;
    // Sounds, combat area points and an object split by the area add nothing here, though some of
    // their lines turn.
    std::size_t objects, headings; // turned
    std::string failure; // empty when the turn goes through
};

// Separates 10/0/10, which turns, from 500/0/10, which stays. A point is tested where it stood
// before the turn: the result 10/0/-10 would itself lie outside.
const CornerTexts square{"0", "0", "100", "100"};

TEST(Turn, Objects)
{
    // Lines belong to the last Object.create before them, and those before the first one count as
    // an object too. With one position in the area and one outside no single heading fits, so the
    // rotation stays at 5 while the inner position still turns. A rotation is read even where the
    // object stays, so 0/x/0 fails at x 500. A heading needs the angle alone: with the pivot 1x it
    // becomes 90 before the position line fails. At 45, 1.5E308 grows by the square root of 2,
    // past the largest double.
    const ObjectCase cases[] = {
        {"the rotation line before the position line",
            script({"Object.create A", "Object.rotation 0/0/0", "Object.absolutePosition 10/0/0"}),
            turn("90"),
            script({"Object.create A", "Object.rotation 90/0/0", "Object.absolutePosition 0/0/-10"}), {}, 1,
            1, ""},
        {"an object without a rotation line",
            script({"Object.create A", "Object.absolutePosition 10/0/0", "Object.create B",
                "Object.absolutePosition 20/0/0", "Object.rotation 0/0/0"}),
            turn("90"),
            script({"Object.create A", "Object.absolutePosition 0/0/-10", "Object.create B",
                "Object.absolutePosition 0/0/-20", "Object.rotation 90/0/0"}),
            {{0, "A", Reason::no_rotation}}, 2, 1, ""},
        {"an object without a position", script({"Object.create A", "Object.rotation 5/0/0"}), turn("90"),
            script({"Object.create A", "Object.rotation 5/0/0"}), {{1, "A", Reason::no_position}}, 0, 0, ""},
        {"an object in and out of the area",
            script({"Object.create A", "Object.absolutePosition 10/0/10", "Object.absolutePosition 500/0/10",
                "Object.rotation 5/0/0"}),
            turn("90", origin, square),
            script({"Object.create A", "Object.absolutePosition 10/0/-10", "Object.absolutePosition 500/0/10",
                "Object.rotation 5/0/0"}),
            {{0, "A", Reason::split}}, 0, 0, ""},
        {"objects in and out of the area",
            script({"Object.create In", "Object.rotation 5/0/0", "Object.absolutePosition 10/0/10",
                "Object.create Out", "Object.absolutePosition 500/0/10", "Object.rotation 5/0/0"}),
            turn("90", origin, square),
            script({"Object.create In", "Object.rotation 95/0/0", "Object.absolutePosition 10/0/-10",
                "Object.create Out", "Object.absolutePosition 500/0/10", "Object.rotation 5/0/0"}),
            {}, 1, 1, ""},
        {"lines before the first object start",
            script({"Object.rotation 0/0/0", "Object.absolutePosition 10/0/0", "Object.create A"}),
            turn("90"),
            script({"Object.rotation 90/0/0", "Object.absolutePosition 0/0/-10", "Object.create A"}), {}, 1,
            1, ""},
        {"a sound within the area turns", script({"ObjectTemplate.position 10/1/10"}),
            turn("90", origin, square), script({"ObjectTemplate.position 10/1/-10"}), {}, 0, 0, ""},
        {"the combat area turns with the whole map", script({"CombatArea.addAreaPoint 10/0"}),
            ShiftPlan(no_offsets, anywhere, TurnTexts{"90", origin}, true, ','),
            script({"CombatArea.addAreaPoint 0/-10"}), {}, 0, 0, ""},
        {"a rotation that is not numbers fails",
            script({"Object.create A", "Object.absolutePosition 500/0/0", "Object.rotation 0/x/0"}),
            turn("90", origin, square),
            script({"Object.create A", "Object.absolutePosition 500/0/0", "Object.rotation 0/x/0"}), {}, 0, 0,
            "'x' is not a valid floating point value"},
        {"an angle that is not a number fails the first line that needs it",
            script({"Object.create A", "rem", "Object.absolutePosition 10/0/0"}), turn("9O"),
            script({"Object.create A", "rem", "Object.absolutePosition 10/0/0"}),
            {{0, "A", Reason::no_rotation}}, 0, 0, "'9O' is not a valid floating point value"},
        {"a heading needs no pivot",
            script({"Object.create A", "Object.rotation 0/0/0", "Object.absolutePosition 10/0/0"}),
            turn("90", PivotTexts{"1x", "0"}),
            script({"Object.create A", "Object.rotation 90/0/0", "Object.absolutePosition 10/0/0"}), {}, 0, 1,
            "'1x' is not a valid floating point value"},
        {"no pivot and no area", script({"Object.absolutePosition 10/0/0"}), turn("90", std::nullopt),
            script({"Object.absolutePosition 10/0/0"}), {}, 0, 0, "'' is not a valid floating point value"},
        {"a result too large", script({"Object.absolutePosition 1.5E308/0/1.5E308"}), turn("45"),
            script({"Object.absolutePosition 1.5E308/0/1.5E308"}), {}, 0, 0, "Floating point overflow"},
    };
    for (const ObjectCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ShiftResult r = shift_positions(c.source, c.plan);
        // The text is compared after a failure as well: lines done before it stay changed, the
        // rest are as in the source.
        EXPECT_EQ(r.text, c.result);
        EXPECT_EQ(r.left_headings, c.left);
        EXPECT_EQ(r.counts.turned_objects, c.objects);
        EXPECT_EQ(r.counts.turned_headings, c.headings);
        if (c.failure.empty()) {
            EXPECT_FALSE(r.failure) << r.failure->message;
        } else {
            ASSERT_TRUE(r.failure);
            EXPECT_EQ(r.failure->message, c.failure);
        }
    }
}

// A number the user gave that is not one is named, so that a window puts
// the focus on its field.
TEST(Turn, AFailureNamesTheNumberGiven)
{
    struct Case {
        const char* name;
        ShiftPlan plan;
        std::optional<PlanInput> given;
    };
    // The position line is what calls for the plan's numbers. Without a rotation line no heading
    // can ask for the angle first.
    const std::string placed = script({"Object.create A", "Object.absolutePosition 10/0/0"});
    // One text per row is bad and the others are valid, so the name can come from that field
    // alone. In the last row no pivot is given, so the area's corners supply it, and the letters
    // in 1OO are put down to corner_x2, the third text.
    const Case cases[] = {
        {"the angle", turn("9O"), PlanInput::turn_angle},
        {"the pivot's x", turn("90", PivotTexts{"1x", "0"}), PlanInput::pivot_x},
        {"the pivot's z", turn("90", PivotTexts{"0", "z"}), PlanInput::pivot_z},
        {"an offset after the turn", turn("90", origin, anywhere, OffsetTexts{"0", "0", "w"}),
            PlanInput::offset_z},
        {"a corner of the area whose centre is the pivot",
            turn("90", std::nullopt, CornerTexts{"0", "0", "1OO", "100"}), PlanInput::corner_x2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShiftResult r = shift_positions(placed, c.plan);
        ASSERT_TRUE(r.failure);
        EXPECT_EQ(r.failure->given, c.given);
    }
}

// The tests for shifted variables have a struct of the same name with other members; the unnamed
// namespace keeps the two apart within one program.
struct VariableCase {
    const char* name;
    std::string source;
    ShiftPlan plan;
    std::string result;
    std::vector<LeftHeading> left_headings;
    // A variable shared by a position and a rotation is expected in this list only, not among the
    // headings as well.
    std::vector<LeftPosition> left_positions;
    std::size_t headings; // turned
};

TEST(Turn, Variables)
{
    // A rotation in a variable turns only when its users agree. r and R name one variable, so two
    // objects turn it once, from 10 to 100. With one user outside the area it stays, and the
    // entry's last number gives that user's line, 6; with only outside users nothing is reported.
    // An undeclared name is listed at its use, the others at the declaration. A position in a
    // variable still places its object: p at 10/5.50/0 lets the heading of A turn, p at 500/0/0
    // does not.
    const VariableCase cases[] = {
        {"a rotation held in a variable turns once",
            script({"Object.create A", "Object.absolutePosition 10/0/10", "Object.rotation r",
                "var r = 10/0/0", "Object.create B", "Object.absolutePosition 20/0/20", "Object.rotation R"}),
            turn("90"),
            script({"Object.create A", "Object.absolutePosition 10/0/-10", "Object.rotation r",
                "var r = 100/0/0", "Object.create B", "Object.absolutePosition 20/0/-20",
                "Object.rotation R"}),
            {}, {}, 1},
        {"one that an object outside the area uses too stays",
            script(
                {"var r = 10/0/0", "Object.create In", "Object.absolutePosition 10/0/10", "Object.rotation r",
                    "Object.create Out", "Object.absolutePosition 500/0/10", "Object.rotation r"}),
            turn("90", origin, square),
            script({"var r = 10/0/0", "Object.create In", "Object.absolutePosition 10/0/-10",
                "Object.rotation r", "Object.create Out", "Object.absolutePosition 500/0/10",
                "Object.rotation r"}),
            {{0, "r", Reason::some_stay, 6}}, {}, 0},
        {"one that only objects outside the area use stays unnamed",
            script({"var r = 10/0/0", "Object.create Out", "Object.absolutePosition 500/0/10",
                "Object.rotation r"}),
            turn("90", origin, square),
            script({"var r = 10/0/0", "Object.create Out", "Object.absolutePosition 500/0/10",
                "Object.rotation r"}),
            {}, {}, 0},
        {"an undeclared one",
            script({"Object.create A", "Object.absolutePosition 10/0/10", "Object.rotation r_passed"}),
            turn("90"),
            script({"Object.create A", "Object.absolutePosition 10/0/-10", "Object.rotation r_passed"}),
            {{2, "r_passed", Reason::undeclared}}, {}, 0},
        {"one declared as a name",
            script({"var r = q", "Object.create A", "Object.absolutePosition 10/0/10", "Object.rotation r"}),
            turn("90"),
            script({"var r = q", "Object.create A", "Object.absolutePosition 10/0/-10", "Object.rotation r"}),
            {{0, "r", Reason::not_numbers}}, {}, 0},
        {"one that a sound which does not move uses too",
            script({"var r = 1/2/3", "Object.create A", "Object.absolutePosition 10/0/10",
                "Object.rotation r", "ObjectTemplate.position r"}),
            turn("90"),
            script({"var r = 1/2/3", "Object.create A", "Object.absolutePosition 10/0/-10",
                "Object.rotation r", "ObjectTemplate.position r"}),
            {{0, "r", Reason::used_otherwise, 4}}, {}, 0},
        // Its three numbers are no position: neither moves.
        {"one that a position uses too",
            script({"var v = 1/2/3", "Object.create A", "Object.absolutePosition v", "Object.rotation v"}),
            turn("90"),
            script({"var v = 1/2/3", "Object.create A", "Object.absolutePosition v", "Object.rotation v"}),
            {}, {{0, "v", LeftPosition::Reason::used_by_rotation, 3}}, 0},
        {"a position held in a variable turns its object's heading",
            script({"Object.create A", "Object.rotation 0/0/0", "Object.absolutePosition p",
                "var p = 10/5.50/0"}),
            turn("90"),
            script({"Object.create A", "Object.rotation 90/0/0", "Object.absolutePosition p",
                "var p = 0/5.50/-10"}),
            {}, {}, 1},
        {"and leaves it where the variable lies outside the area",
            script(
                {"Object.create A", "Object.rotation 0/0/0", "Object.absolutePosition p", "var p = 500/0/0"}),
            turn("90", origin, square),
            script(
                {"Object.create A", "Object.rotation 0/0/0", "Object.absolutePosition p", "var p = 500/0/0"}),
            {}, {}, 0},
    };
    for (const VariableCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ShiftResult r = shift_positions(c.source, c.plan);
        ASSERT_FALSE(r.failure) << r.failure->message;
        EXPECT_EQ(r.text, c.result);
        EXPECT_EQ(r.left_headings, c.left_headings);
        EXPECT_EQ(r.left_positions, c.left_positions);
        // Counts changed values, not the rotation lines that read them: two lines share r in the
        // first row and the count is 1.
        EXPECT_EQ(r.counts.turned_headings, c.headings);
    }
}

// Only x, z and the heading change: the height and the pitch and roll keep
// their text, and so does every other byte, in pieces of any size, the line
// breaks made CR LF or kept.
TEST(Turn, KeepsEveryOtherByte)
{
    // The lines end with LF, CR LF or CR, and the last with nothing. The byte C4 before an l is
    // not valid UTF-8, so it must pass through undecoded. Tower_A stands inside the area and its
    // heading goes from 45 to 135; Tower_B at 500/500 stays, down to the leading zero in 045.
    const std::string source = "rem \xC4lter Turm\n"
                               "  object.CREATE\tTower_A \r\n"
                               "\tObject.Rotation  45/10.000/ -0\n"
                               "  object.ABSOLUTEPOSITION\t10,0/5.50/0   \r"
                               "Object.layer 1\n"
                               "Object.create Tower_B\n"
                               "Object.absolutePosition 500/1.0/500\n"
                               "Object.rotation 045/10.000/-0";
    // The breaks stay as they were, as does the missing one at the end. The three blanks after the
    // first position do go, since they belong to the value that is rewritten.
    const std::string kept = "rem \xC4lter Turm\n"
                             "  object.CREATE\tTower_A \r\n"
                             "\tObject.Rotation  135/10.000/ -0\n"
                             "  object.ABSOLUTEPOSITION\t0/5.50/-10\r"
                             "Object.layer 1\n"
                             "Object.create Tower_B\n"
                             "Object.absolutePosition 500/1.0/500\n"
                             "Object.rotation 045/10.000/-0";
    const std::string made_crlf = "rem \xC4lter Turm\r\n"
                                  "  object.CREATE\tTower_A \r\n"
                                  "\tObject.Rotation  135/10.000/ -0\r\n"
                                  "  object.ABSOLUTEPOSITION\t0/5.50/-10\r\n"
                                  "Object.layer 1\r\n"
                                  "Object.create Tower_B\r\n"
                                  "Object.absolutePosition 500/1.0/500\r\n"
                                  "Object.rotation 045/10.000/-0\r\n";
    for (const BreaksWritten written : {BreaksWritten::made_crlf, BreaksWritten::kept}) {
        // The text must not depend on the size, from 1 up to the length of the source. The braces
        // give the sizes one type, which the list needs to be deduced.
        for (const std::size_t piece_size : {std::size_t{1}, std::size_t{40}, source.size()}) {
            SCOPED_TRACE(piece_size);
            const EditedScript edited
                = edit_script(source, turn("90", origin, square), LineBreaks::any, piece_size, {}, written);
            ASSERT_FALSE(edited.failure) << edited.failure->message;
            std::string text;
            for (const std::string& piece : edited.pieces)
                text += piece;
            EXPECT_EQ(text, written == BreaksWritten::kept ? kept : made_crlf);
        }
    }
}

} // namespace
} // namespace kelvadrin
