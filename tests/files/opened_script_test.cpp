// What a save over the script last opened must find there, for both windows
// and the tool.
#include "OpenedScript.h"
#include "ScriptReading.h"
#include "ScriptSaving.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kelvadrin {
namespace {

namespace fs = std::filesystem;
using test::put_file;

class Opened : public ::testing::Test {
protected:
    void SetUp() override
    {
        put_file(folder_ / "a.con", "old");
        put_file(folder_ / "b.con", "other");
        opened_.opened(folder_ / "a.con", *file_identity(folder_ / "a.con"));
    }
    test::TempFolder folder_;
    OpenedScript opened_;
};

TEST_F(Opened, OnlyTheOpenedScriptIsChecked)
{
    const FileIdentity read = *file_identity(folder_ / "a.con");
    EXPECT_EQ(opened_.read_as(folder_ / "a.con"), read);
    EXPECT_EQ(opened_.read_as(folder_ / "." / "a.con"), read);
    EXPECT_EQ(opened_.read_as(folder_ / "b.con"), std::nullopt);
    EXPECT_EQ(opened_.read_as(folder_ / "new.con"), std::nullopt);
    EXPECT_EQ(opened_.name(), folder_ / "a.con");
#if !defined(_WIN32)
    fs::create_hard_link(folder_ / "a.con", folder_ / "link.con");
    EXPECT_EQ(opened_.read_as(folder_ / "link.con"), read) << "another name of the same file";
#endif
}

// The tool, saving over the files it read, asks the file library the same
// question without a window's record of the opened script.
TEST_F(Opened, TheToolsCheckIsTheWindowsCheck)
{
    const FileIdentity read = *file_identity(folder_ / "a.con");
#if !defined(_WIN32)
    fs::create_hard_link(folder_ / "a.con", folder_ / "link.con");
#endif
    for (const char* target : {"a.con", "./a.con", "b.con", "new.con", "link.con"}) {
        EXPECT_EQ(read_as_at(folder_ / "a.con", read, folder_ / target), opened_.read_as(folder_ / target))
            << target;
    }
    put_file(folder_ / "fresh.con", "theirs");
    fs::rename(folder_ / "fresh.con", folder_ / "a.con");
    EXPECT_EQ(read_as_at(folder_ / "a.con", read, folder_ / "a.con"), read) << "a new file under the name";
    fs::remove(folder_ / "a.con");
    EXPECT_EQ(read_as_at(folder_ / "a.con", read, folder_ / "a.con"), std::nullopt) << "gone";
}

// A program that saves by putting a new file in its place changes the file
// at the name, and that counts as a change.
TEST_F(Opened, ANewFileUnderTheNameIsAChange)
{
    const FileIdentity read = *file_identity(folder_ / "a.con");
    put_file(folder_ / "fresh.con", "theirs");
    fs::rename(folder_ / "fresh.con", folder_ / "a.con");
    EXPECT_EQ(opened_.read_as(folder_ / "a.con"), read);
    EXPECT_EQ(write_script_file(ScriptSave{folder_ / "a.con", {"mine"}, opened_.read_as(folder_ / "a.con")}),
        FileFailure::changed);
}

// Gone, it loses nothing by being written anew.
TEST_F(Opened, AScriptThatIsGoneIsWrittenAnew)
{
    fs::remove(folder_ / "a.con");
    EXPECT_EQ(opened_.read_as(folder_ / "a.con"), std::nullopt);
}

// After its own save, the window checks for the text it wrote.
TEST_F(Opened, SavedTextIsWhatTheNextSaveChecks)
{
    ASSERT_EQ(write_script_file(ScriptSave{folder_ / "a.con", {"mine"}, opened_.read_as(folder_ / "a.con")}),
        FileFailure::none);
    opened_.saved(folder_ / "a.con", "mine");
    EXPECT_EQ(opened_.read_as(folder_ / "a.con"), file_identity(folder_ / "a.con"));
    EXPECT_EQ(write_script_file(ScriptSave{folder_ / "a.con", {"again"}, opened_.read_as(folder_ / "a.con")}),
        FileFailure::none);
}

} // namespace
} // namespace kelvadrin
