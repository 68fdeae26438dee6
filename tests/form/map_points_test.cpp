// The points a script places, and the moves between a script and its shift.
#include "map_points.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kelvadrin::map {
namespace {

// A point as a test states it: x, z, zero-based line, name ("" for none).
struct Expected {
    // Only x and z are kept, so no row checks the height: "1.5/2/3,25" is stated as 1.5 and 3.25,
    // with the 2 left out. A comma and a dot both read as the decimal sign.
    double x, z;
    // The line where the coordinates are written. For a position held in a variable that is the
    // declaration, not the line that uses it.
    std::size_t line;
    std::string name;
};

// The list has to be one of the lists in points, since the names are looked up through points.
std::vector<Expected> stated(const ScriptPoints& points, const std::vector<MapPoint>& list)
{
    std::vector<Expected> out;
    for (const MapPoint& p : list)
        out.push_back(
            {static_cast<double>(p.x), static_cast<double>(p.z), p.line, std::string(points.name_of(p))});
    return out;
}

// EXPECT_EQ on two vectors compares their elements with this. Coordinates are compared exactly,
// which holds because the expected values, such as 3.25 and 9.5, have an exact binary form. A
// point's heading is not compared here; ObjectsCarryTheirHeadings checks it.
bool operator==(const Expected& a, const Expected& b)
{
    return a.x == b.x && a.z == b.z && a.line == b.line && a.name == b.name;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Expected. Without it a failed comparison would show the elements as raw bytes.
void PrintTo(const Expected& e, std::ostream* os)
{
    *os << "(" << e.x << ", " << e.z << ", line " << e.line << ", '" << e.name << "')";
}

// Rows fill the members by position, so a new member or another order here means changing every
// row.
struct PointCase {
    const char* name;
    std::string text;
    // Each list is compared whole, in order and in length. An empty list is therefore a check too:
    // it fails if a point lands in the wrong kind.
    std::vector<Expected> objects, outline, sounds;
};

const PointCase point_cases[] = {
    {"position named by its create line",
        "Object.create Props/Crate\r\nObject.absolutePosition 1.5/2/3,25\r\n",
        {{1.5, 3.25, 1, "Props/Crate"}}, {}, {}},
    {"position before any create has no name", "Object.absolutePosition 1/2/3", {{1, 3, 0, ""}}, {}, {}},
    {"each position takes the last create",
        "Object.create A\r\nObject.absolutePosition 1/0/1\r\n"
        "Object.create  B \t\r\nObject.absolutePosition 2/0/2\r\nObject.absolutePosition 3/0/3",
        {{1, 1, 1, "A"}, {2, 2, 3, "B"}, {3, 3, 4, "B"}}, {}, {}},
    {"a longer create word names nothing", "Object.createX A\r\nObject.absolutePosition 1/2/3",
        {{1, 3, 1, ""}}, {}, {}},
    {"indentation and letter case", "\t object.ABSOLUTEPOSITION\t-7/0/8", {{-7, 8, 0, ""}}, {}, {}},
    {"named position places nothing", "Object.absolutePosition v_spawn_pos", {}, {}, {}},
    {"longer word places nothing", "Object.absolutePositionX 1/2/3", {}, {}, {}},
    {"a height that is no number places nothing", "Object.absolutePosition 1/2x/3", {}, {}, {}},
    {"a fourth coordinate places nothing", "Object.absolutePosition 1/2/3/4", {}, {}, {}},
    {"beyond a double places nothing", "Object.absolutePosition 1E400/0/0", {}, {}, {}},
    {"area points in order", "CombatArea.addAreaPoint -5/7\r\ncombatarea.addareapoint 9,5/-1", {},
        {{-5, 7, 0, ""}, {9.5, -1, 1, ""}}, {}},
    {"area point with a height places nothing", "CombatArea.addAreaPoint 1/2/3", {}, {}, {}},
    {"area bounds place nothing", "CombatArea.min 0/0\r\nCombatArea.max 0/0", {}, {}, {}},
    {"sound", "ObjectTemplate.position 4/5/6", {}, {}, {{4, 6, 0, ""}}},
    // The boxes break lines at CR LF only, and so do the line numbers.
    {"a lone LF is within its line", "rem a\nb\r\nObject.absolutePosition 1/2/3", {{1, 3, 1, ""}}, {}, {}},
    {"empty text", "", {}, {}, {}},
    // Positions held in variables, where "Start" moves them: at the declaration.
    {"position held in a variable",
        "var v_pos = 500/0/-5\r\nObject.create Spawner\r\nObject.absolutePosition v_pos",
        {{500, -5, 0, "Spawner"}}, {}, {}},
    {"declared after its use, in another case",
        "Object.create Spawner\r\nObject.absolutePosition V_POS\r\nconst v_pos = 1/2/3",
        {{1, 3, 2, "Spawner"}}, {}, {}},
    {"a variable two objects use is one point",
        "Object.create A\r\nObject.absolutePosition v\r\nObject.create B\r\nObject.absolutePosition v\r\n"
        "var v = 7/0/8",
        {{7, 8, 4, "A"}}, {}, {}},
    {"an undeclared variable places nothing", "Object.absolutePosition v_elsewhere", {}, {}, {}},
    {"a variable declared by a name places nothing", "var v = v_other\r\nObject.absolutePosition v", {}, {},
        {}},
    {"a variable used as a position and an area point places nothing",
        "var v = 1/2\r\nObject.absolutePosition v\r\nCombatArea.addAreaPoint v", {}, {}, {}},
    {"a variable a rotation uses too places nothing, as Start leaves it",
        "var v = 1/2/3\r\nObject.create Tower\r\nObject.rotation v\r\nObject.absolutePosition v", {}, {}, {}},
    {"an area point held in a variable, in its place in the outline",
        "CombatArea.addAreaPoint 0/0\r\nCombatArea.addAreaPoint v_corner\r\nvar v_corner = 9/-9", {},
        {{0, 0, 0, ""}, {9, -9, 1, ""}}, {}},
    {"a variable only sounds use", "ObjectTemplate.position v_hum\r\nvar v_hum = 4/5/6", {}, {},
        {{4, 6, 1, ""}}},
};

TEST(FindPoints, Table)
{
    for (const PointCase& c : point_cases) {
        // Names the row in a failure message, since the checks below stand in a loop and do not
        // stop it.
        SCOPED_TRACE(c.name);
        const ScriptPoints points = find_points(c.text);
        EXPECT_EQ(stated(points, points.objects), c.objects);
        EXPECT_EQ(stated(points, points.outline), c.outline);
        EXPECT_EQ(stated(points, points.sounds), c.sounds);
    }
}

TEST(FindMoves, PairsThePointsOfEachLine)
{
    const std::string before = "Object.absolutePosition 1/0/1\r\n"
                               "Object.absolutePosition 2/0/2\r\n"
                               "CombatArea.addAreaPoint 3/3\r\n"
                               "ObjectTemplate.position 4/0/4\r\n"
                               "Object.absolutePosition 5/0/5\r\n";
    // The second position stayed (outside an area); the last line is gone.
    const std::string after = "Object.absolutePosition 11/0/-9\r\n"
                              "Object.absolutePosition 2/0/2\r\n"
                              "CombatArea.addAreaPoint 13/-7\r\n"
                              "ObjectTemplate.position 14/0/-6\r\n";
    const std::vector<Move> moves = find_moves(find_points(before), find_points(after));
    // Stops the test on a wrong count, because the loop below indexes lines, which has three
    // entries, by the number of moves.
    ASSERT_EQ(moves.size(), 3U);
    const std::size_t lines[] = {0, 2, 3};
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(moves[i].from.line, lines[i]);
        EXPECT_EQ(moves[i].to.line, lines[i]);
        // Each changed point went by +10 in x and -10 in z, for example (3, 3) to (13, -7). These
        // are small whole numbers, so exact comparison works.
        EXPECT_EQ(moves[i].to.x, moves[i].from.x + 10);
        EXPECT_EQ(moves[i].to.z, moves[i].from.z - 10);
    }
}

TEST(FindMoves, PointsOfAnotherKindOnALineDoNotPair)
{
    const std::vector<Move> moves = find_moves(
        find_points("Object.absolutePosition 1/0/1"), find_points("ObjectTemplate.position 2/0/2"));
    EXPECT_TRUE(moves.empty());
}

// An object's heading is the first number of its first rotation line that
// reads, before its position or after it.
TEST(MapPoints, ObjectsCarryTheirHeadings)
{
    // Each object tries one case. "None" follows an object turned by -90, so a heading must not
    // carry over a create line. "Twice" has a first rotation that does not read, then 30, then 40.
    const ScriptPoints points = find_points("Object.create After\r\nObject.absolutePosition 1/0/1\r\n"
                                            "Object.rotation 12,5/0/0\r\n"
                                            "Object.create Before\r\nObject.rotation -90/10/0\r\n"
                                            "Object.absolutePosition 2/0/2\r\n"
                                            "Object.create None\r\nObject.absolutePosition 3/0/3\r\n"
                                            "Object.create Named\r\nObject.rotation r\r\n"
                                            "Object.absolutePosition 4/0/4\r\n"
                                            "Object.create Twice\r\nObject.rotation x/0/0\r\n"
                                            "Object.rotation 30/0/0\r\nObject.rotation 40/0/0\r\n"
                                            "Object.absolutePosition 5/0/5\r\n"
                                            "Object.create Spawner\r\nObject.rotation 180/0/0\r\n"
                                            "Object.absolutePosition v\r\nvar v = 6/0/6\r\n");
    // In the order of the create lines. "Named" has no heading because r is not a number, while
    // "Spawner" keeps its 180 although its position comes from a variable declared on the last
    // line.
    const std::vector<std::optional<double>> headings{12.5, -90, std::nullopt, std::nullopt, 30, 180};
    // The loop indexes both lists by the length of headings, so a shorter list of objects has to
    // end the test here.
    ASSERT_EQ(points.objects.size(), headings.size());
    for (std::size_t i = 0; i < headings.size(); ++i)
        EXPECT_EQ(points.objects[i].heading, headings[i]) << points.name_of(points.objects[i]);
}

} // namespace
} // namespace kelvadrin::map
