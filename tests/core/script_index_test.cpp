// The script index: which lines it holds, where their coordinates stand, what
// they read as and which object they follow, for a small text or one read in
// pieces.
#include "script_index.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace kelvadrin {
namespace {

constexpr LineKinds everything{LineKind::position, LineKind::rotation, LineKind::area_point,
    LineKind::sound_position, LineKind::declaration, LineKind::object_start};

// A line as a test states it: its kind, its coordinates' text, the
// coordinates that read as numbers (a bit each) and whether it names a
// variable.
struct Expected {
    LineKind kind;
    std::string argument;
    unsigned read;
    bool named;
};

bool operator==(const Expected& a, const Expected& b)
{
    return a.kind == b.kind && a.argument == b.argument && a.read == b.read && a.named == b.named;
}

void PrintTo(const Expected& e, std::ostream* os)
{
    *os << "(kind " << static_cast<int>(e.kind) << ", '" << e.argument << "', read " << e.read
        << (e.named ? ", named)" : ")");
}

std::vector<Expected> stated(const ScriptIndex& index)
{
    std::vector<Expected> lines;
    for (const IndexedLine& line : index.lines()) {
        const std::string argument
            = line.argument == std::string_view::npos ? "(none)" : std::string(index.argument_of(line));
        lines.push_back({line.kind, argument, line.read, line.named});
    }
    return lines;
}

struct IndexCase {
    const char* name;
    std::string line;
    std::vector<Expected> lines; // none for a line the index does not hold
};

const IndexCase index_cases[] = {
    {"position", "Object.absolutePosition 1/2/3", {{LineKind::position, "1/2/3", 7, false}}},
    {"indentation, case and a tab", "\t object.ABSOLUTEPOSITION\t1/2/3",
        {{LineKind::position, "1/2/3", 7, false}}},
    {"a coordinate that is no number", "Object.absolutePosition 1/x/3",
        {{LineKind::position, "1/x/3", 5, false}}},
    {"a missing coordinate", "Object.absolutePosition 1/2", {{LineKind::position, "1/2", 3, false}}},
    {"a longer word", "Object.absolutePositionX 1/2/3", {}},
    {"a word glued to its coordinates", "Object.absolutePosition1/2/3", {}},
    {"rotation, a shorter word", "Object.rotation 0/90.5/0", {{LineKind::rotation, "0/90.5/0", 7, false}}},
    {"a longer rotation word", "Object.rotationX 0/90/0", {}},
    {"area point", "CombatArea.addAreaPoint 1,5/2", {{LineKind::area_point, "1,5/2", 3, false}}},
    {"sound", "ObjectTemplate.position 4/5/6", {{LineKind::sound_position, "4/5/6", 7, false}}},
    {"named position", "Object.absolutePosition v_spawn ", {{LineKind::position, "v_spawn ", 0, true}}},
    {"declaration", "var v_spawn = 1/2/3", {{LineKind::declaration, "1/2/3", 0, false}}},
    {"declaration in capitals, of a name", "  CONST v_a=v_b", {{LineKind::declaration, "v_b", 0, true}}},
    {"declaration without a value", "var v_a", {{LineKind::declaration, "(none)", 0, false}}},
    {"a word that only starts like var", "variable x = 1", {}},
    {"an object start is no line of its own", "Object.create Props/Crate", {}},
    {"other lines", "Object.layer 1", {}},
};

TEST(ScriptIndex, Table)
{
    for (const IndexCase& c : index_cases) {
        SCOPED_TRACE(c.name);
        const ScriptIndex index(c.line, everything);
        EXPECT_EQ(stated(index), c.lines);
        EXPECT_EQ(index.line_count(), 1U);
    }
}

TEST(ScriptIndex, HoldsOnlyTheKindsAskedFor)
{
    const std::string text = "Object.absolutePosition 1/2/3\r\nObject.rotation 0/0/0\r\nvar v = 1/2/3";
    const ScriptIndex index(text, LineKinds{LineKind::position});
    ASSERT_EQ(index.lines().size(), 1U);
    EXPECT_EQ(index.lines().front().kind, LineKind::position);
}

TEST(ScriptIndex, ValuesAreReadAsTheShiftReadsThem)
{
    const ScriptIndex index("Object.absolutePosition  -1004.800 / 2,5/1E400", everything);
    const IndexedLine& line = index.lines().front();
    EXPECT_EQ(line.values[0], -1004.8L);
    EXPECT_EQ(line.values[1], 2.5L);
    EXPECT_GT(line.values[2], 1e399L); // too large for a double, read all the same
    EXPECT_EQ(line.read, 7U);
}

TEST(ScriptIndex, LinesFollowTheirObjectAndNameTheirVariables)
{
    const std::string text = "Object.absolutePosition 0/0/0\r\n"
                             "Object.create  Props/Crate \r\n"
                             "Object.rotation 0/0/0\r\n"
                             "Object.absolutePosition v_crate\r\n"
                             "var V_CRATE = 1/2/3\r\n";
    const ScriptIndex index(text, everything);
    ASSERT_EQ(index.objects().size(), 1U);
    EXPECT_EQ(index.name_of(index.objects().front()), "Props/Crate");
    EXPECT_EQ(index.objects().front().line, 1U);
    const std::vector<IndexedLine>& lines = index.lines();
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0].object, no_object);
    EXPECT_EQ(lines[1].object, 0U);
    EXPECT_EQ(lines[3].line, 4U);
    EXPECT_EQ(index.name_of(lines[3]), "V_CRATE");
    ASSERT_EQ(index.variable_uses().size(), 1U);
    EXPECT_EQ(index.variable_uses().front().name, "v_crate");
    // Names compare without regard to letter case.
    const std::size_t name = index.names().find("v_crate");
    ASSERT_NE(name, PositionNames::none);
    EXPECT_TRUE(index.declared()[name]);
}

// A text larger than a piece is read in pieces at once and joined: lines,
// offsets and objects as one reading of the whole would give them.
TEST(ScriptIndex, PiecesJoinAsTheWhole)
{
    std::string text;
    for (int i = 0; i < 40000; ++i) {
        text += "Object.create Crate_" + std::to_string(i % 7 == 0 ? i : i - i % 7) + "\n";
        text += "  Object.absolutePosition " + std::to_string(i) + ".5/0/-" + std::to_string(i) + "\n";
    }
    ASSERT_GT(text.size(), ScriptIndex::piece_size);
    const ScriptIndex whole(text, everything, LineBreaks::any);
    ScriptIndex single(everything, LineBreaks::any);
    single.read_piece(text);
    ASSERT_EQ(whole.lines().size(), single.lines().size());
    ASSERT_EQ(whole.objects().size(), single.objects().size());
    for (std::size_t i = 0; i < whole.lines().size(); ++i) {
        const IndexedLine& a = whole.lines()[i];
        const IndexedLine& b = single.lines()[i];
        ASSERT_EQ(a.line, b.line);
        ASSERT_EQ(a.argument, b.argument);
        ASSERT_EQ(a.end, b.end);
        ASSERT_EQ(a.object, b.object);
        ASSERT_EQ(a.values, b.values);
    }
    EXPECT_EQ(whole.line_count(), 80000U);
    EXPECT_EQ(whole.last_line(), single.last_line());
    EXPECT_TRUE(whole.lone_breaks());
}

// The split as a search byte by byte makes it.
template <std::size_t Count> std::array<std::string_view, Count> split_by_find(std::string_view coordinates)
{
    std::array<std::string_view, Count> parts;
    parts.fill(coordinates.substr(coordinates.size()));
    for (std::size_t i = 0; i + 1 < Count; ++i) {
        const std::size_t slash = coordinates.find('/');
        if (slash == std::string_view::npos) {
            parts[i] = coordinates;
            return parts;
        }
        parts[i] = coordinates.substr(0, slash);
        coordinates.remove_prefix(slash + 1);
    }
    parts[Count - 1] = coordinates;
    return parts;
}

// The same bytes of the coordinates, a missing part where the coordinates end.
template <std::size_t Count>
void expect_same_parts(
    const std::array<std::string_view, Count>& parts, const std::array<std::string_view, Count>& expected)
{
    for (std::size_t i = 0; i < Count; ++i) {
        EXPECT_EQ(parts[i].data(), expected[i].data()) << i;
        EXPECT_EQ(parts[i].size(), expected[i].size()) << i;
    }
}

// A line's coordinates split at their "/", found 16 bytes at a time: every
// length about the 16 and 32 bytes compared at once, with the "/" on either
// side of them, and with one, two, three or none.
TEST(ScriptIndex, CoordinatesSplitWhereverTheirSlashesStand)
{
    for (std::size_t size = 0; size <= 70; ++size) {
        for (std::size_t first = 0; first <= size; ++first) {
            for (const std::size_t gap : {1U, 2U, 15U, 16U, 17U, 40U}) {
                std::string text(size, '7');
                for (const std::size_t at : {first, first + gap, first + 2 * gap}) {
                    if (at < size)
                        text[at] = '/';
                }
                SCOPED_TRACE(text);
                expect_same_parts(commands::split_coordinates<3>(text), split_by_find<3>(text));
                expect_same_parts(commands::split_coordinates<2>(text), split_by_find<2>(text));
            }
        }
    }
}

} // namespace
} // namespace kelvadrin
