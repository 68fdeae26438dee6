// Finding a level's scripts below a folder: every ".con" file once, in the
// order of their names, and what was left out said.
#include "ScriptFolder.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include "OrdinaryUser.h"

#include <sys/stat.h>
#include <unistd.h>
#endif

#include <functional>
#include <string>
#include <vector>

namespace kelvadrin {
namespace {

namespace fs = std::filesystem;
using test::put_file;
using test::TempFolder;

// Builds small folder trees on disk, runs find_scripts over them and compares what it lists and
// what it reports left out. The two helpers here reduce a result to its names and its messages,
// and these are compared as whole vectors, so a wrong order, a script listed twice or a message
// too many fails as surely as a missing one. Tables of rows go through check, which gives each row
// a folder of its own. Links, second names, pipes and locked folders are tried where the system is
// not Windows, as those tests use POSIX calls.
std::vector<std::string> names_of(const ScriptFolder& found)
{
    std::vector<std::string> names;
    for (const FoundScript& script : found.scripts)
        names.push_back(script.name);
    return names;
}

std::vector<std::string> messages_of(const ScriptFolder& found)
{
    std::vector<std::string> messages;
    for (const FolderProblem& problem : found.problems)
        messages.push_back(problem.message);
    return messages;
}

// One tree and what must come of it. make fills a level folder that check has already created and
// that is still empty. scripts and problems are the full expected lists in their order, so an
// empty list means that nothing may be found or reported.
struct Row {
    const char* name;
    std::function<void(const fs::path& level)> make;
    std::vector<std::string> scripts;
    std::vector<std::string> problems;
};

// The level lies one step below the temporary folder, and both are new for each row, so no row
// sees another's files. The path of each script found must be the level joined with its name,
// which ties the name shown to the file that would be read.
void check(const Row& row)
{
    SCOPED_TRACE(row.name);
    const TempFolder folder;
    const fs::path level = folder / "level";
    fs::create_directory(level);
    row.make(level);
    const ScriptFolder found = find_scripts(level);
    EXPECT_TRUE(found.opened);
    EXPECT_EQ(names_of(found), row.scripts);
    EXPECT_EQ(messages_of(found), row.problems);
    for (const FoundScript& script : found.scripts)
        EXPECT_EQ(script.path, level / fs::path(script.name));
}

TEST(ScriptFolder, FindsEveryScriptOnceInTheOrderOfTheirNames)
{
    // The first row fixes the order too: "GameModes" comes before "a.CON" because a capital G
    // sorts before a small a; an order blind to case would put it last. "b.con.bak" is left out
    // since only the end of a name counts.
    const Row rows[] = {
        {"nested, any letter case of .con, other files left",
            [](const fs::path& level) {
                fs::create_directories(level / "GameModes/conquest/16");
                put_file(level / "b.con", "");
                put_file(level / "a.CON", "");
                put_file(level / "notes.txt", "");
                put_file(level / "b.con.bak", "");
                put_file(level / "GameModes/conquest/16/GamePlayObjects.con", "");
                fs::create_directory(level / "Empty");
            },
            {"GameModes/conquest/16/GamePlayObjects.con", "a.CON", "b.con"}, {}},
        {"none", [](const fs::path&) {}, {}, {}},
        {"a folder named like a script is looked through",
            [](const fs::path& level) {
                fs::create_directory(level / "old.con");
                put_file(level / "old.con/in.con", "");
            },
            {"old.con/in.con"}, {}},
    };
    for (const Row& row : rows)
        check(row);
}

TEST(ScriptFolder, AFolderThatCannotBeLookedThrough)
{
    const TempFolder folder;
    put_file(folder / "map.con", "");
    // One name is a file and the other does not exist; neither may pass for a level that merely
    // has no scripts.
    for (const fs::path& name : {folder / "map.con", folder / "missing"}) {
        const ScriptFolder found = find_scripts(name);
        EXPECT_FALSE(found.opened) << name;
        EXPECT_TRUE(found.scripts.empty());
    }
    EXPECT_EQ(cannot_open_folder_message("maps/north"), "Cannot open folder maps/north");
}

#if !defined(_WIN32)
TEST(ScriptFolder, LinksAndFilesThatAreNoScripts)
{
    // Where one thing has two names, the first in name order is kept and the later one reported:
    // "link" comes before "real", so the script is listed below the link and the real folder is
    // the one named as a repeat. The target ".." is taken from the folder the link lies in, so
    // sub/up is the level itself and following it blindly would never end.
    const Row rows[] = {
        {"a link back up ends there",
            [](const fs::path& level) {
                fs::create_directory(level / "sub");
                put_file(level / "sub/a.con", "");
                fs::create_directory_symlink("..", level / "sub/up");
            },
            {"sub/a.con"}, {"sub/up leads back to the folder opened; its scripts are listed once"}},
        {"a link to a folder beside it",
            [](const fs::path& level) {
                fs::create_directory(level / "real");
                put_file(level / "real/a.con", "");
                fs::create_directory_symlink("real", level / "link");
            },
            {"link/a.con"},
            {"real leads to link, a folder already looked through; its scripts are listed once"}},
        {"a second name of one script",
            [](const fs::path& level) {
                put_file(level / "a.con", "");
                fs::create_hard_link(level / "a.con", level / "b.con");
                fs::create_symlink("a.con", level / "c.con");
            },
            {"a.con"},
            {"b.con is the same file as a.con; it is listed once",
                "c.con is the same file as a.con; it is listed once"}},
        {"a link that leads nowhere is listed, so that reading it fails",
            [](const fs::path& level) { fs::create_symlink("nowhere.con", level / "gone.con"); },
            {"gone.con"}, {}},
        {"a pipe would keep the reading waiting",
            [](const fs::path& level) { ASSERT_EQ(::mkfifo((level / "pipe.con").c_str(), 0600), 0); }, {},
            {"pipe.con is not a file; it is left out"}},
    };
    for (const Row& row : rows)
        check(row);
}

TEST(ScriptFolder, ASubfolderThatCannotBeRead)
{
    const TempFolder folder;
    const fs::path level = folder / "level";
    fs::create_directories(level / "locked");
    put_file(level / "locked/hidden.con", "");
    put_file(level / "open.con", "");
    ::chmod(folder.path().c_str(), 0755);
    ::chmod(level.c_str(), 0755);
    ::chmod((level / "locked").c_str(), 0);
    // Permission bits do not stop the superuser, so the search runs as an ordinary user, for whom
    // the folders above were opened with 0755. The verdict comes back as a number, 0 for a match.
    const int matches = test::as_ordinary_user([&] {
        const ScriptFolder found = find_scripts(level);
        return found.opened && names_of(found) == std::vector<std::string>{"open.con"}
                && messages_of(found) == std::vector<std::string>{"Cannot open folder locked"}
            ? 0
            : 1;
    });
    ::chmod((level / "locked").c_str(), 0755);
    EXPECT_EQ(matches, 0);
}
#endif

} // namespace
} // namespace kelvadrin
