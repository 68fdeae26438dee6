// A level moved, saved and put back, on copies of a made-up level folder,
// against kelvadrin-shift on the same files: the same bytes, the same
// counts, and every file kept when anything fails.
#include "Level.h"
#include "ShiftTool.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kelvadrin {
namespace {

namespace fs = std::filesystem;
using test::file_contents;
using test::put_file;

// The farm of the made-up level stands within this area; its parts lie in
// four scripts.
const CornerTexts farm_area{"300", "-260", "420", "-140"};
// Neither X nor Z is 0, so a moved line always differs in its bytes, which lines_differing counts
// on. tool_arguments spells the same numbers as 100/0/50; the two must change together.
const OffsetTexts offsets{"100", "0", "50"};

// One plan, given to the level by plan_of and to the tool by tool_arguments. No row sets both area
// and whole_map, as the tool refuses --within together with --whole-map.
struct PlanCase {
    const char* name;
    bool area;
    bool whole_map;
};
// Other tests pick rows by index: plan_cases[1] is the farm and plan_cases[2] the whole map. A new
// row belongs at the end, or those tests run another plan.
const PlanCase plan_cases[] = {
    {"offsets", false, false},
    // Its sound's template moves with it, as the whole map's sounds do.
    {"the farm", true, false},
    {"the whole map", false, true},
};

ShiftPlan plan_of(const PlanCase& row)
{
    return ShiftPlan(offsets, row.area ? std::optional(farm_area) : std::nullopt, row.whole_map, '.');
}

std::vector<std::string> tool_arguments(const PlanCase& row)
{
    // verbose_counts reads what -v writes. Without --keep-line-breaks the tool would make every
    // break CR LF, while the level leaves an LF-only script as it is, and the bytes could not
    // match.
    std::vector<std::string> arguments{"--by", "100/0/50", "-i", "--keep-line-breaks", "-v"};
    if (row.area)
        arguments.insert(arguments.end(), {"--within", "300/-260/420/-140"});
    if (row.whole_map)
        arguments.emplace_back("--whole-map");
    return arguments;
}

// The lines of a text, each with its break.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR ends a line only when no LF follows; otherwise the LF does. So "a\r\nb\rc" gives
        // "a\r\n", "b\r" and "c", the last one added after the loop as it has no break.
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            lines.push_back(text.substr(begin, i + 1 - begin));
            begin = i + 1;
        }
    }
    if (begin < text.size())
        lines.push_back(text.substr(begin));
    return lines;
}

std::size_t lines_differing(const std::string& before, const std::string& after)
{
    const std::vector<std::string> a = lines_of(before), b = lines_of(after);
    // A move is expected to keep the number of lines. ASSERT cannot be used in a function that
    // returns a value, so the loop below has to stop at the shorter text by itself.
    EXPECT_EQ(a.size(), b.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        differing += a[i] != b[i];
    return differing;
}

// Adds up the rewritten lines of all kinds, to hold against lines_differing. What was left outside
// the area is not counted, since those lines keep their bytes.
std::size_t lines_moved(const ShiftCounts& counts)
{
    return counts.shifted_lines + counts.shifted_area_points + counts.shifted_sound_positions
        + counts.shifted_declarations;
}

// What kelvadrin-shift -v says of each file, by its name.
std::map<std::string, ShiftCounts> verbose_counts(const std::string& err)
{
    // Groups: 1 file, 2 position lines, 3 those left outside, 4 area points, 5 sound positions, 6
    // declarations, 7 those left outside. Groups 3 to 7 are optional, as the tool leaves out parts
    // that do not apply. The last \r? takes the CR that getline leaves of a CR LF.
    static const std::regex line(
        R"(kelvadrin-shift: (.+?): (\d+) position lines? shifted)"
        R"((?:, (\d+) left outside the area)?)"
        R"((?:; (?:(\d+) area points? and )?(\d+) sound positions? shifted)?)"
        R"((?:; (\d+) variable declarations? shifted(?:, (\d+) left outside the area)?)?)"
        "\r?");
    std::map<std::string, ShiftCounts> counts;
    std::istringstream lines(err);
    // A part the tool left out counts as 0; stoul would throw on its empty text.
    const auto number = [](const std::ssub_match& match) {
        return match.matched ? static_cast<std::size_t>(std::stoul(match.str())) : 0;
    };
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        // With -v the tool also writes notes on single lines, such as a variable it left alone;
        // they do not have this form and are passed over.
        if (!std::regex_match(text, match, line))
            continue;
        // The order is the one ShiftCounts takes, not that of the line: group 3 comes fourth. "1
        // position line shifted, 1 left outside the area; 1 sound position shifted" gives 1, 0, 1,
        // 1, 0, 0.
        counts[match[1].str()] = {number(match[2]), number(match[4]), number(match[5]), number(match[3]),
            number(match[6]), number(match[7])};
    }
    return counts;
}

// Two copies of the made-up level, one for the level and one for the tool;
// the tool runs in its copy, naming the scripts as the level does.
class LevelFolder : public ::testing::Test {
protected:
    void SetUp() override { fresh_copies(); }
    void TearDown() override { fs::current_path(start_); }

    void fresh_copies() const
    {
        for (const fs::path& copy : {level_path, tool_path}) {
            // The old copy goes first, since fs::copy without an overwrite option fails on files
            // that are already there. Removing a copy that does not exist yet is no error.
            fs::remove_all(copy);
            fs::copy(KELVADRIN_LEVEL_FIXTURE, copy, fs::copy_options::recursive);
        }
    }

    struct Tool {
        int status;
        std::string err;
    };
    Tool run_tool(std::vector<std::string> arguments, const std::vector<std::string>& names)
    {
        arguments.insert(arguments.end(), names.begin(), names.end());
        // The names are relative, so the tool must stand in its copy to find them, and its
        // messages then name the scripts just as the level does.
        fs::current_path(tool_path);
        std::istringstream in;
        std::ostringstream out, err;
        const int status = cli::run(arguments, in, out, err);
        fs::current_path(start_);
        return {status, err.str()};
    }

    // Every file of the fixture, as the level names them.
    std::vector<std::string> fixture_names() const
    {
        // These names keep the order of find_scripts and are compared with the sorted list of
        // names_below, so the fixture may hold nothing but scripts that find_scripts finds, in
        // sorted order.
        std::vector<std::string> names;
        for (const FoundScript& script : find_scripts(KELVADRIN_LEVEL_FIXTURE).scripts)
            names.push_back(script.name);
        return names;
    }
    std::string fixture(const std::string& name) const
    {
        return file_contents(fs::path(KELVADRIN_LEVEL_FIXTURE) / name);
    }
    std::string in_level(const std::string& name) const { return file_contents(level_path / name); }
    // The level addresses scripts by index. A missing name fails the test through ADD_FAILURE, as
    // ASSERT cannot leave a function that returns a value; the 0 only lets it return.
    static std::size_t index_of(const Level& level, const std::string& name)
    {
        for (std::size_t i = 0; i < level.scripts().size(); ++i) {
            if (level.script(i).name == name)
                return i;
        }
        ADD_FAILURE() << name << " is not in the level";
        return 0;
    }
    void expect_as_the_fixture(const char* why) const
    {
        for (const std::string& name : fixture_names())
            EXPECT_EQ(in_level(name), fixture(name)) << name << ", " << why;
        EXPECT_EQ(names_below(level_path), fixture_names()) << why;
    }
    // Every file below the folder, temporary ones included.
    static std::vector<std::string> names_below(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            // generic_string joins with '/' on Windows too, as the script names do. The sort below
            // is needed because the iterator's order is unspecified.
            if (entry.is_regular_file())
                names.push_back(entry.path().lexically_relative(folder).generic_string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are initialised in the order they are declared: start_ is read before a test changes
    // folder, and folder_ must stand above the two paths made from it.
    const fs::path start_ = fs::current_path();
    test::TempFolder folder_;
    const fs::path level_path = folder_ / "level";
    const fs::path tool_path = folder_ / "tool";
};

TEST_F(LevelFolder, OpensEveryScriptAndTakesThoseThatPlaceSomething)
{
    const Level level = Level::open(level_path);
    ASSERT_TRUE(level.opened());
    EXPECT_TRUE(level.problems().empty());
    // The rows stand in the level's order, as the loop pairs them by index. Init.con places
    // nothing, so any() is false for it and it must not take part.
    const struct {
        const char* name;
        PlacedCounts placed;
    } expected[] = {
        {"GameModes/conquest/16/GamePlayObjects.con", {3, 4, 0}},
        {"GameModes/conquest/32/GamePlayObjects.con", {4, 4, 0}},
        {"GameModes/skirmish/16/GamePlayObjects.con", {2, 0, 0}},
        {"Init.con", {0, 0, 0}},
        {"Overgrowth.con", {3, 0, 0}},
        {"Sounds.con", {2, 0, 2}},
        {"StaticObjects.con", {4, 0, 0}},
    };
    ASSERT_EQ(level.scripts().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const LevelScript& script = level.script(i);
        EXPECT_EQ(script.name, expected[i].name);
        EXPECT_EQ(script.placed, expected[i].placed) << script.name;
        EXPECT_EQ(script.takes_part, expected[i].placed.any()) << script.name;
        EXPECT_EQ(script.bytes.view(), fixture(script.name));
    }
}

// Each plan as the tool moves the same files with --keep-line-breaks: the
// same bytes in every file, the same counts as -v gives, and a diff of each
// script shows only its moved lines.
TEST_F(LevelFolder, SavesWhatTheToolWrites)
{
    const std::vector<std::string> names = fixture_names();
    for (const PlanCase& row : plan_cases) {
        SCOPED_TRACE(row.name);
        fresh_copies();
        Level level = Level::open(level_path);
        ASSERT_FALSE(level.start(plan_of(row)));
        const Tool tool = run_tool(tool_arguments(row), names);
        ASSERT_EQ(tool.status, cli::exit_done) << tool.err;
        const std::map<std::string, ShiftCounts> verbose = verbose_counts(tool.err);
        for (const LevelScript& script : level.scripts()) {
            if (!script.moved)
                continue;
            ASSERT_TRUE(verbose.contains(script.name)) << script.name << tool.err;
            EXPECT_EQ(script.moved->counts, verbose.at(script.name)) << script.name;
        }
        // Read before the save, because the save drops the results of the scripts it writes, as
        // the check of moved() below shows.
        const std::vector<std::size_t> changed = level.changed();
        const LevelSaved saved = level.save();
        ASSERT_EQ(saved.batch.failure, FileFailure::none) << saved.batch.message;
        EXPECT_EQ(saved.scripts, changed);
        for (const std::string& name : names) {
            EXPECT_EQ(in_level(name), file_contents(tool_path / name)) << name;
            // The lines that differ from the fixture must be as many as the counts add up to, so a
            // line changed without being counted fails as well.
            EXPECT_EQ(lines_differing(fixture(name), in_level(name)),
                verbose.contains(name) ? lines_moved(verbose.at(name)) : 0)
                << name;
        }
        EXPECT_EQ(in_level("Overgrowth.con").find('\r'), std::string::npos) << "LF-only stays LF-only";
        EXPECT_FALSE(level.moved());
        EXPECT_EQ(names_below(level_path), names);
    }
}

TEST_F(LevelFolder, OnlyTheScriptsThatTakePartMove)
{
    Level level = Level::open(level_path);
    const std::size_t sounds = index_of(level, "Sounds.con");
    const std::size_t init = index_of(level, "Init.con");
    level.set_takes_part(sounds, false);
    level.set_takes_part(init, true);
    EXPECT_FALSE(level.script(init).takes_part) << "it places nothing";
    ASSERT_FALSE(level.start(plan_of(plan_cases[1])));
    // The skirmish's objects all stand outside the farm's area.
    EXPECT_FALSE(level.script(index_of(level, "GameModes/skirmish/16/GamePlayObjects.con")).changed());
    const LevelSaved saved = level.save();
    ASSERT_EQ(saved.batch.failure, FileFailure::none);
    // Of the seven scripts, Init.con places nothing, Sounds.con was taken out and the skirmish has
    // nothing within the area. That leaves the two of conquest, Overgrowth.con and
    // StaticObjects.con.
    EXPECT_EQ(saved.scripts.size(), 4U);
    EXPECT_EQ(in_level("Sounds.con"), fixture("Sounds.con"));
    EXPECT_NE(in_level("StaticObjects.con"), fixture("StaticObjects.con"));
    // A change of who takes part asks for a new "Start".
    ASSERT_FALSE(level.start(plan_of(plan_cases[1])));
    level.set_takes_part(sounds, true);
    EXPECT_FALSE(level.moved());
}

// A line that fails in one script stops the level: the script and the line
// as the tool names them, no result kept, and every file as it was.
TEST_F(LevelFolder, AFailureInOneScriptKeepsEveryFile)
{
    const std::string bad = "GameModes/conquest/32/GamePlayObjects.con";
    // Both copies get the same bad line, so the tool's message can be held against the level's
    // failure. The level is opened only afterwards, as it reads the scripts when opened.
    for (const fs::path& copy : {level_path, tool_path})
        put_file(
            copy / bad, fixture(bad) + "Object.create Tower\r\nObject.absolutePosition 1,5x/40/-100\r\n");
    Level level = Level::open(level_path);
    const std::optional<LevelFailure> failure = level.start(plan_of(plan_cases[1]));
    ASSERT_TRUE(failure);
    EXPECT_EQ(level.script(failure->script).name, bad);
    const Tool tool = run_tool(tool_arguments(plan_cases[1]), fixture_names());
    EXPECT_EQ(tool.status, cli::exit_failed);
    // The level counts lines from 0 and the tool from 1, hence the + 1.
    EXPECT_NE(tool.err.find("kelvadrin-shift: " + bad + ":" + std::to_string(failure->failure.line + 1) + ": "
                  + failure->failure.message),
        std::string::npos)
        << tool.err;
    EXPECT_EQ(failure->failure.message, "'1,5x' is not a valid floating point value");
    EXPECT_FALSE(level.moved());
    EXPECT_TRUE(level.changed().empty());
    const LevelSaved saved = level.save();
    EXPECT_TRUE(saved.scripts.empty());
    put_file(level_path / bad, fixture(bad));
    expect_as_the_fixture("after a failed start");
}

// A save that fails on the way writes nothing, or says which scripts took
// their new text; those can be put back.
TEST_F(LevelFolder, ASaveThatFails)
{
    struct Row {
        const char* name;
        SaveStep step;
        int nth; // the step's call that fails, from 1
        FileFailure failure;
        std::size_t written;
        std::string half_done;
    };
    // The farm plan changes five scripts. The first three rows expect 0 written, so the calls they
    // fail come before the first replace. In the last row one script is already replaced; the one
    // that fails and the three after it are listed as not replaced.
    const Row rows[] = {
        {"the first write", SaveStep::write, 1, FileFailure::stream_write, 0, ""},
        {"the last flush", SaveStep::flush, 4, FileFailure::stream_write, 0, ""},
        {"a check", SaveStep::check, 2, FileFailure::changed, 0, ""},
        {"the second replace", SaveStep::replace, 2, FileFailure::stream_write, 1,
            "replaced: GameModes/conquest/16/GamePlayObjects.con; not replaced: "
            "GameModes/conquest/32/GamePlayObjects.con, Overgrowth.con, Sounds.con, StaticObjects.con"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fresh_copies();
        Level level = Level::open(level_path);
        ASSERT_FALSE(level.start(plan_of(plan_cases[1])));
        int calls = 0;
        // Returning false makes a step fail. Only calls of the row's step reach the counter: for
        // replace with nth 2, the first replace makes calls 1 and passes, the second makes it 2
        // and fails.
        const LevelSaved saved
            = level.save([&](SaveStep step, std::size_t) { return step != row.step || ++calls != row.nth; });
        EXPECT_EQ(saved.batch.failure, row.failure);
        EXPECT_EQ(saved.written, row.written);
        EXPECT_EQ(saved.batch.half_done, row.half_done);
        EXPECT_EQ(level.undoable().size(), row.written);
        EXPECT_EQ(level.moved(), true) << "the scripts not written keep their results";
        const LevelSaved undone = level.undo();
        EXPECT_EQ(undone.batch.failure, FileFailure::none) << undone.batch.message;
        expect_as_the_fixture("after the failed save and the undo");
    }
}

TEST_F(LevelFolder, UndoPutsEveryScriptBackAsItWasOpened)
{
    Level level = Level::open(level_path);
    ASSERT_FALSE(level.start(plan_of(plan_cases[1])));
    ASSERT_EQ(level.save().batch.failure, FileFailure::none);
    // A second move, from where the first left the scripts, touches more.
    ASSERT_FALSE(level.start(plan_of(plan_cases[2])));
    ASSERT_EQ(level.save().batch.failure, FileFailure::none);
    // The farm plan saved five scripts, and the whole map moves all six that place something. A
    // script saved twice counts once and goes back to the text it had when opened, not to that of
    // the first save.
    EXPECT_EQ(level.undoable().size(), 6U);
    const LevelSaved undone = level.undo();
    ASSERT_EQ(undone.batch.failure, FileFailure::none) << undone.batch.message;
    EXPECT_EQ(undone.written, 6U);
    expect_as_the_fixture("after the undo");
    EXPECT_TRUE(level.undoable().empty());
    for (const LevelScript& script : level.scripts())
        EXPECT_EQ(script.bytes.view(), fixture(script.name)) << script.name;
    // The level goes on from the texts put back.
    ASSERT_FALSE(level.start(plan_of(plan_cases[1])));
    EXPECT_EQ(level.save().batch.failure, FileFailure::none);
}

// Another program's change is never lost: the save, or the undo, names the
// script and writes nothing at all.
TEST_F(LevelFolder, AScriptChangedByAnotherProgram)
{
    const std::string theirs = "rem their change\r\n";
    {
        Level level = Level::open(level_path);
        ASSERT_FALSE(level.start(plan_of(plan_cases[1])));
        // Written after the level has read the script and before it saves. Sounds.con is the
        // fourth of the five to be saved, and the three before it must stay unwritten too.
        put_file(level_path / "Sounds.con", theirs);
        const LevelSaved saved = level.save();
        EXPECT_EQ(saved.batch.failure, FileFailure::changed);
        EXPECT_EQ(saved.batch.message,
            "Sounds.con was changed by another program since it was read; nothing was written");
        EXPECT_EQ(saved.written, 0U);
        EXPECT_EQ(in_level("Sounds.con"), theirs);
        put_file(level_path / "Sounds.con", fixture("Sounds.con"));
        expect_as_the_fixture("after the refused save");
    }
    Level level = Level::open(level_path);
    ASSERT_FALSE(level.start(plan_of(plan_cases[1])));
    ASSERT_EQ(level.save().batch.failure, FileFailure::none);
    // Holds the disk as the save left it, with the other program's text entered below; a refused
    // undo must leave just this.
    std::map<std::string, std::string> saved;
    for (const std::string& name : fixture_names())
        saved[name] = in_level(name);
    put_file(level_path / "StaticObjects.con", theirs);
    saved["StaticObjects.con"] = theirs;
    const LevelSaved undone = level.undo();
    EXPECT_EQ(undone.batch.failure, FileFailure::changed);
    EXPECT_EQ(undone.batch.message,
        "StaticObjects.con was changed by another program since it was read; nothing was written");
    for (const auto& [name, text] : saved)
        EXPECT_EQ(in_level(name), text) << name;
    EXPECT_EQ(level.undoable().size(), 5U);
}

TEST_F(LevelFolder, AScriptTooLargeToOpenIsListedAndLeft)
{
    // The callback gets a file's size, and false keeps the script from being opened. The test
    // needs StaticObjects.con to have at least 400 bytes and Sounds.con fewer.
    Level level = Level::open(level_path, [](std::uint64_t size) { return size < 400; });
    const LevelScript& statics = level.script(index_of(level, "StaticObjects.con"));
    EXPECT_TRUE(statics.too_large);
    EXPECT_FALSE(statics.takes_part);
    EXPECT_TRUE(statics.bytes.empty());
    // The call is ignored, as there is no text to move. statics is a reference, so the check after
    // it reads the new state.
    level.set_takes_part(index_of(level, "StaticObjects.con"), true);
    EXPECT_FALSE(statics.takes_part);
    EXPECT_TRUE(level.script(index_of(level, "Sounds.con")).takes_part);
}

} // namespace
} // namespace kelvadrin
