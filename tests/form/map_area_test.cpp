// The area drawn on the map: its corners, their texts, the objects inside
// (as the tool counts them), and the object nearest the pointer.
#include "map_area.h"

#include "ShiftTool.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <sstream>
#include <string>

namespace kelvadrin::map {
namespace {

// The rows are the two diagonals of one rectangle, each dragged both ways, so bounds_between has
// to sort x and z separately. Swapping whole points would fail for a and b, where the smaller x
// comes with the larger z.
TEST(BoundsBetween, AnyDragDirection)
{
    const WorldPoint a{-3, 8};
    const WorldPoint b{5, 2};
    const WorldPoint starts[][2] = {{a, b}, {b, a}, {{-3, 2}, {5, 8}}, {{5, 8}, {-3, 2}}};
    for (const auto& drag : starts) {
        const Bounds spanned = bounds_between(drag[0], drag[1]);
        EXPECT_EQ(spanned.min_x, -3);
        EXPECT_EQ(spanned.min_z, 2);
        EXPECT_EQ(spanned.max_x, 5);
        EXPECT_EQ(spanned.max_z, 8);
    }
}

TEST(CornerTexts, ThreeDecimalsInTheGivenNotation)
{
    // The texts are rounded, not cut off: 1083.8896 becomes 1083,890. A value that rounds to zero
    // loses its minus sign, while -0.0006 rounds to -0.001 and keeps it. 1e20 is written out in
    // full, without an exponent.
    const struct {
        double value;
        char separator;
        const char* text;
    } cases[] = {
        {-12.5, ',', "-12,500"},
        {-12.5, '.', "-12.500"},
        {1083.8896, ',', "1083,890"},
        {0.0004, ',', "0,000"},
        {-0.0004, ',', "0,000"}, // no "-0,000"
        {-0.0006, '.', "-0.001"},
        {2048, '.', "2048.000"},
        {1e20, '.', "100000000000000000000.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(corner_texts({c.value, 0, 0, 0}, c.separator)[0], c.text) << c.value;
}

TEST(Area, ReadsCornersAsTheShiftDoes)
{
    EXPECT_FALSE(Area::read({"1", "2", "x", "4"}, ','));
    EXPECT_FALSE(Area::read({"1.5", "2", "3", "4"}, ',')) << "the other notation's point";
    // The larger corner is typed first, so bounds_of has to put the ends in order: x from 0 to
    // 100, z from 0 to 100.5.
    const std::optional<Area> area = Area::read({"100", "100,5", "0", "0"}, ',');
    ASSERT_TRUE(area);
    const Bounds b = bounds_of(*area);
    EXPECT_EQ(b.min_x, 0);
    EXPECT_EQ(b.max_z, 100.5);
    // The first position lies on a corner and counts, so the edges belong to the area. The second
    // is 1e-16 past x 100: rounded to a double it would land on the edge and make the count 3.
    const ScriptPoints points = find_points("Object.absolutePosition 100/0/100.5\r\n"
                                            "Object.absolutePosition 100.0000000000000001/0/0\r\n"
                                            "Object.absolutePosition -0/9/0,0\r\n");
    EXPECT_EQ(count_inside(points.objects, *area), 2U);
}

// Positions with one to three decimals, many on the corners themselves, some
// held in variables.
std::string random_script(unsigned seed, const std::string& corners)
{
    // The seed fixes the script, so a failing row fails again with the same text on the next run.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> thousandths(-300000, 300000);
    std::uniform_int_distribution<int> pick(0, 9);
    std::string script;
    const auto coordinate = [&](const std::string& corner) {
        // One coordinate in ten takes the corner's own text, which puts the object on the edge,
        // where two ways of comparing would differ first.
        if (pick(rng) == 0)
            return corner;
        const int value = thousandths(rng);
        // Adding 1000 and dropping the first digit keeps the zeros after the point: 12007 gives
        // "12" and "1007", so "12.007".
        return std::to_string(value / 1000) + "." + std::to_string(std::abs(value % 1000) + 1000).substr(1);
    };
    std::istringstream parts(corners);
    std::string x1, z1, x2, z2;
    std::getline(parts, x1, '/');
    std::getline(parts, z1, '/');
    std::getline(parts, x2, '/');
    std::getline(parts, z2, '/');
    // One object in five placed through a variable, declared before or after it.
    for (int i = 0; i < 2000; ++i) {
        // Even i take x2 and multiples of three take z2, so objects are offered each of the four
        // pairings of x and z corners.
        const std::string place = coordinate(i % 2 ? x1 : x2) + "/0/" + coordinate(i % 3 ? z1 : z2);
        if (i % 5 != 0) {
            script += "Object.absolutePosition " + place + "\r\n";
            continue;
        }
        const std::string name = "v_spawn_" + std::to_string(i);
        const std::string declaration = "var " + name + " = " + place + "\r\n";
        // For i ending in 0 the declaration goes to the very top of the script; for i ending in 5
        // it goes straight above the object that uses it.
        script = i % 10 == 0 ? declaration + script : script + declaration;
        script
            += "Object.create Spawner_" + std::to_string(i) + "\r\nObject.absolutePosition " + name + "\r\n";
    }
    return script;
}

// The position lines and the declarations of positions held in variables
// that the tool says it shifted.
std::size_t tool_count(const std::string& script, const std::string& corners)
{
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = cli::run({"-v", "--by", "1/0/1", "--within", corners, "-"}, in, out, err);
    EXPECT_EQ(status, cli::exit_done) << err.str();
    std::smatch match;
    // The matches point into this string, so it has to outlive them; searching a temporary from
    // err.str() would leave them dangling.
    const std::string said = err.str();
    EXPECT_TRUE(std::regex_search(said, match, std::regex("(\\d+) position lines? shifted"))) << said;
    std::size_t count = std::stoul(match[1]);
    // This message may be missing, and then the count stays as it is. A position held in a
    // variable is shifted at its declaration, so the two numbers together match the map's objects.
    if (std::regex_search(said, match, std::regex("(\\d+) variable declarations? shifted")))
        count += std::stoul(match[1]);
    return count;
}

// What the map counts inside is what the tool moves.
TEST(Area, CountsAsManyInsideAsTheToolShifts)
{
    // The areas are an ordinary one, one with its corners reversed, a strip 0.002 wide around x 0,
    // and one of no width at x 12.346.
    const std::string corners[] = {"-100.250/-37.125/201.5/88.001", "150.000/150.000/-150.000/-150.000",
        "-0.001/-300/0.001/300", "12.346/5/12.346/260"};
    unsigned seed = 1;
    for (const std::string& tool_corners : corners) {
        SCOPED_TRACE(tool_corners);
        const std::string script = random_script(seed++, tool_corners);
        std::string texts = tool_corners;
        // The tool takes its corners with a point, the map here with a comma, so the same numbers
        // are typed in both notations.
        std::replace(texts.begin(), texts.end(), '.', ',');
        std::istringstream parts(texts);
        CornerTexts typed;
        for (std::string& text : typed)
            std::getline(parts, text, '/');
        const std::optional<Area> area = Area::read(typed, ',');
        ASSERT_TRUE(area);
        EXPECT_EQ(count_inside(find_points(script).objects, *area), tool_count(script, tool_corners));
    }
}

TEST(Nearest, Table)
{
    // In the view below these lie at pixels (100, 100), twice at (120, 100), and at (100, 160), as
    // z grows upwards. The radius is in pixels, not units.
    const ScriptPoints points = find_points("Object.absolutePosition 0/0/0\r\n"
                                            "Object.absolutePosition 10/0/0\r\n"
                                            "Object.absolutePosition 10/0/0\r\n"
                                            "Object.absolutePosition 0/0/-30\r\n");
    Viewport view;
    view.resize(200, 200);
    view.fit(Bounds{-50, -50, 50, 50}, 0); // two pixels a unit, (0, 0) at (100, 100)
    const struct {
        ScreenPoint at;
        double radius;
        std::optional<std::size_t> found;
    } cases[] = {
        {{100, 100}, 8, 0},
        {{108, 100}, 8, 0}, // at the radius itself
        {{110, 100}, 12, 0}, // as near to two: the first
        {{112, 100}, 8, 1}, // of two at one place, the first
        {{100, 130}, 8, std::nullopt}, // 15 units is 30 pixels away
        {{100, 160}, 8, 3},
        {{100, 150}, 8, std::nullopt},
        {{100, 150}, 12, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearest(points.objects, view, c.at, c.radius), c.found) << c.at.x << ", " << c.at.y;
}

} // namespace
} // namespace kelvadrin::map
