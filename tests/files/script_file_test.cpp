#include "CaseName.h"
#include "ScriptReading.h"
#include "ScriptSaving.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include "OrdinaryUser.h"

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace kelvadrin {
namespace {

namespace fs = std::filesystem;
using test::file_contents;
using test::put_file;
using test::TempFolder;

class ScriptFile : public ::testing::Test {
protected:
    TempFolder folder_;
};

TEST_F(ScriptFile, ReadsEveryByteButNul)
{
    put_file(folder_ / "all.con", test::byte_range(1));
    const ScriptRead read = read_script_file(folder_ / "all.con");
    EXPECT_EQ(read.failure, FileFailure::none);
    EXPECT_EQ(read.bytes.view(), test::byte_range(1));
}

struct NotTextCase {
    const char* name;
    std::string bytes;
    std::size_t line;
    friend void PrintTo(const NotTextCase& row, std::ostream* out) { *out << row.name; }
};

class NotText : public ScriptFile, public ::testing::WithParamInterface<NotTextCase> { };

// Loaded, such a file would be cut at its first NUL or changed, and saved so.
TEST_P(NotText, IsRefusedWithTheLineOfItsFirstNul)
{
    put_file(folder_ / "not.con", GetParam().bytes);
    const ScriptRead read = read_script_file(folder_ / "not.con");
    EXPECT_EQ(read.failure, FileFailure::not_text);
    EXPECT_EQ(read.nul_line, GetParam().line);
    EXPECT_TRUE(read.bytes.empty());
}

std::string with_nul_at(std::size_t size, std::size_t at)
{
    std::string bytes(size, 'x');
    for (std::size_t i = 99; i < size; i += 100)
        bytes[i] = '\n';
    bytes[at] = '\0';
    return bytes;
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(ScriptFile, NotText,
    ::testing::Values(
        NotTextCase{"nul_in_a_line", "Object.absolutePosition 1/2/3\r\nrem a\0b\r\nrem tail\r\n"s, 2},
        NotTextCase{"utf16", "\xFF\xFEO\0b\0j\0\r\0\n\0"s, 1},
        NotTextCase{"picture", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, 3},
        NotTextCase{"nul_last", "A\nB\rC\r\n\0"s, 4},
        // Read in parts at once: the NUL far into a part other than the first.
        NotTextCase{"large", with_nul_at((9 << 20) + 5, (7 << 20) + 50), ((7 << 20) + 50) / 100 + 1}),
    test::CaseName());

// Large files are read in parts at once; each part must land in its place.
TEST_F(ScriptFile, ReadsALargeFileWhole)
{
    std::string large((9 << 20) + 5, '\0');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(1 + i * 7 % 251);
    put_file(folder_ / "large.con", large);
    const ScriptRead read = read_script_file(folder_ / "large.con");
    EXPECT_EQ(read.failure, FileFailure::none);
    EXPECT_TRUE(read.bytes.view() == large);
}

TEST_F(ScriptFile, CannotOpenWhatIsNoFile)
{
    fs::create_directory(folder_ / "folder");
    for (const char* name : {"missing.con", "folder", "nowhere/x.con"}) {
        const ScriptRead read = read_script_file(folder_ / name);
        EXPECT_EQ(read.failure, FileFailure::cannot_open) << name;
        EXPECT_TRUE(read.bytes.empty()) << name;
    }
}

TEST(ScriptFileMessages, NameTheFile)
{
    EXPECT_EQ(file_failure_message(FileFailure::cannot_open, "a.con"), "Cannot open file a.con");
    EXPECT_EQ(file_failure_message(FileFailure::not_text, "a.con", 3),
        "Cannot open file a.con: line 3 holds a NUL byte, which no text script holds");
    EXPECT_EQ(file_failure_message(FileFailure::cannot_create, "a.con"), "Cannot create file a.con");
    EXPECT_EQ(file_failure_message(FileFailure::stream_write, "a.con"), "Stream write error");
    EXPECT_EQ(file_failure_message(FileFailure::changed, "a.con"),
        "a.con was changed by another program since it was read; nothing was written");
    EXPECT_EQ(file_failure_message(FileFailure::busy, "a.con"),
        "a.con is being saved by another program; nothing was written");
    const std::string refused = " does not let a new file take its place; nothing was written";
    EXPECT_EQ(file_failure_message(FileFailure::folder_refused, "a.con"),
        "a.con cannot be saved: its folder ." + refused);
    EXPECT_EQ(file_failure_message(FileFailure::folder_refused, "maps/north/a.con"),
        "maps/north/a.con cannot be saved: its folder maps/north" + refused);
    EXPECT_EQ(file_failure_message(FileFailure::folder_refused, "/a.con"), "/a.con cannot be saved: its folder /" + refused);
    EXPECT_EQ(file_failure_message(FileFailure::none, "a.con"), "");
}

TEST(ScriptFileMessages, RefusalsNameTheFile)
{
    EXPECT_EQ(not_text_message("s.con", 2),
        "Cannot open file s.con: line 2 holds a NUL byte, which no text script holds");
    EXPECT_EQ(changed_message("s.con"),
        "s.con was changed by another program since it was read; nothing was written");
}

#if defined(_WIN32)
// Others may read the file while it is read, but not write it.
TEST_F(ScriptFile, FileIsNotWrittenByOthersWhileRead)
{
    put_file(folder_ / "held.con", std::string(3 << 20, 'a'));
    bool refused = false;
    const ScriptRead read = read_script_file(folder_ / "held.con", [&](int, std::size_t) {
        const HANDLE writer = CreateFileW((folder_ / "held.con").c_str(), GENERIC_WRITE,
            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        refused = writer == INVALID_HANDLE_VALUE;
        if (!refused)
            CloseHandle(writer);
    });
    EXPECT_EQ(read.failure, FileFailure::none);
    EXPECT_TRUE(refused);
    EXPECT_EQ(read.bytes.view(), std::string(3 << 20, 'a'));
}
#else
// A file rewritten while it is read gives the text it holds afterwards, not
// the start of one text and the end of the other: read piece by piece, and
// read in parts at once.
TEST_F(ScriptFile, FileRewrittenWhileReadIsReadAgain)
{
    for (const std::size_t old_size : {std::size_t{3} << 20, std::size_t{9} << 20}) {
        const std::string old_text(old_size, 'a');
        const std::string new_text(2 << 20, 'b');
        put_file(folder_ / "moving.con", old_text);
        std::vector<int> attempts;
        const ScriptRead read = read_script_file(folder_ / "moving.con", [&](int attempt, std::size_t piece) {
            attempts.push_back(attempt);
            if (attempt == 0 && piece == 0) {
                std::ofstream file(folder_ / "moving.con", std::ios::binary | std::ios::in | std::ios::out);
                file.write(new_text.data(), static_cast<std::streamsize>(new_text.size()));
                file.close();
                fs::resize_file(folder_ / "moving.con", new_text.size());
            }
        });
        EXPECT_EQ(read.failure, FileFailure::none);
        EXPECT_TRUE(read.bytes.view() == new_text) << "read " << read.bytes.size() << " of " << old_size;
        EXPECT_EQ(attempts.back(), 1);
    }
}

// A file that changes at every attempt is refused rather than read as a mix.
TEST_F(ScriptFile, FileThatKeepsChangingIsNotRead)
{
    put_file(folder_ / "busy.con", std::string(3 << 20, 'a'));
    const ScriptRead read = read_script_file(folder_ / "busy.con", [&](int attempt, std::size_t piece) {
        if (piece == 0) {
            std::ofstream file(folder_ / "busy.con", std::ios::binary | std::ios::in | std::ios::out);
            file.put(static_cast<char>('b' + attempt));
            file.close();
            fs::resize_file(folder_ / "busy.con", static_cast<std::uintmax_t>((3 << 20) - 1 - attempt));
        }
    });
    EXPECT_EQ(read.failure, FileFailure::cannot_open);
    EXPECT_TRUE(read.bytes.empty());
}
#endif

struct WriteCase {
    const char* name;
    std::string bytes;
    bool existing;
    friend void PrintTo(const WriteCase& row, std::ostream* out) { *out << row.name; }
};

class Writes : public ScriptFile, public ::testing::WithParamInterface<WriteCase> { };

TEST_P(Writes, ByteForByte)
{
    const WriteCase& c = GetParam();
    if (c.existing)
        put_file(folder_ / "out.con", std::string(10000, 'o'));
    EXPECT_EQ(write_script_file(folder_ / "out.con", c.bytes), FileFailure::none);
    EXPECT_TRUE(file_contents(folder_ / "out.con") == c.bytes);
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"out.con"});
}

INSTANTIATE_TEST_SUITE_P(ScriptFile, Writes,
    ::testing::Values(WriteCase{"new_file", "A\r\nB\r\n", false},
        WriteCase{"replaces_a_longer_file", "short", true}, WriteCase{"empty", "", true},
        WriteCase{"every_byte", test::byte_range(0), false},
        WriteCase{"several_pieces", std::string((3 << 20) + 17, 'x'), true}),
    test::CaseName());

TEST_F(ScriptFile, WritesPiecesJoined)
{
    const ScriptSave save{folder_ / "out.con", {"A\r\n", "", "B\r\nC", "\r\n"}, std::nullopt};
    EXPECT_EQ(write_script_file(save), FileFailure::none);
    EXPECT_EQ(file_contents(folder_ / "out.con"), "A\r\nB\r\nC\r\n");
}

TEST_F(ScriptFile, CannotCreateInAMissingFolderOrOverAFolder)
{
    fs::create_directory(folder_ / "folder");
    for (const char* name : {"nowhere/x.con", "folder"})
        EXPECT_EQ(write_script_file(folder_ / name, "text"), FileFailure::cannot_create) << name;
    EXPECT_TRUE(fs::is_directory(folder_ / "folder"));
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"folder"});
}

struct StepCase {
    const char* name;
    SaveStep step;
    std::size_t piece; // the write that fails
    FileFailure failure;
    friend void PrintTo(const StepCase& row, std::ostream* out) { *out << row.name; }
};

class FailingStep : public ScriptFile, public ::testing::WithParamInterface<StepCase> { };

// A save that fails at any step leaves the old file whole and nothing beside it.
TEST_P(FailingStep, KeepsTheOldFile)
{
    const StepCase& c = GetParam();
    const std::string big(3 << 20, 'n');
    // Through an unnamed temporary file, and through a named one.
    for (const bool unnamed : {true, false}) {
        if (unnamed && c.step == SaveStep::named_file)
            continue;
        put_file(folder_ / "keep.con", "old text\r\n");
        const auto failing = [&](SaveStep step, std::size_t piece) {
            return (step != c.step || piece != c.piece) && (unnamed || step != SaveStep::unnamed_file);
        };
        EXPECT_EQ(write_script_file(folder_ / "keep.con", big, failing), c.failure) << unnamed;
        EXPECT_EQ(file_contents(folder_ / "keep.con"), "old text\r\n") << unnamed;
        EXPECT_EQ(folder_.entries(), std::vector<std::string>{"keep.con"}) << unnamed;
    }
}

INSTANTIATE_TEST_SUITE_P(ScriptFile, FailingStep,
    ::testing::Values(
        StepCase{"no_room_for_a_named_file", SaveStep::named_file, 0, FileFailure::cannot_create},
        StepCase{"attributes", SaveStep::attributes, 0, FileFailure::cannot_create},
        StepCase{"first_write", SaveStep::write, 0, FileFailure::stream_write},
        StepCase{"later_write", SaveStep::write, 1, FileFailure::stream_write},
        StepCase{"flush", SaveStep::flush, 0, FileFailure::stream_write},
        StepCase{"check", SaveStep::check, 0, FileFailure::changed},
        StepCase{"replace", SaveStep::replace, 0, FileFailure::stream_write}),
    test::CaseName());

// Where the system has no files without a name, a named one does.
TEST_F(ScriptFile, SavesThroughANamedFile)
{
    put_file(folder_ / "out.con", "old");
    const auto no_unnamed = [](SaveStep step, std::size_t) { return step != SaveStep::unnamed_file; };
    EXPECT_EQ(write_script_file(folder_ / "out.con", "new", no_unnamed), FileFailure::none);
    EXPECT_EQ(file_contents(folder_ / "out.con"), "new");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"out.con"});
}

// The replacing step fails: a folder has taken the target's name meanwhile.
TEST_F(ScriptFile, FailedReplaceLeavesNoTemporaryFile)
{
    const fs::path target = folder_ / "out.con";
    const auto meddling = [&](SaveStep step, std::size_t) {
        if (step == SaveStep::flush) {
            fs::create_directory(target);
            put_file(target / "inside", "x");
        }
        return true;
    };
    EXPECT_EQ(write_script_file(target, "new text", meddling), FileFailure::stream_write);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"out.con"});
}

// A name as long as the system allows leaves no room for a temporary name
// made of it; the save is atomic all the same.
TEST_F(ScriptFile, LongNameIsReplacedAtomically)
{
    const fs::path target = folder_ / (std::string(240, 'n') + ".con");
    put_file(target, "old");
    const std::optional<FileIdentity> before = file_identity(target);
    EXPECT_EQ(write_script_file(target, "new"), FileFailure::none);
    EXPECT_EQ(file_contents(target), "new");
    ASSERT_TRUE(before && file_identity(target));
    EXPECT_NE(file_identity(target)->file, before->file); // a new file took the name
    EXPECT_EQ(folder_.entries().size(), 1U);
}

// A machine that went down between naming a temporary file and putting it in
// place left it behind; the next save of that script takes it away, and
// only its.
TEST_F(ScriptFile, LeftTemporaryFilesGoWithTheNextSave)
{
    const std::string long_name = std::string(40, 'l') + ".con";
    const std::vector<std::string> left{
        ".map.con.kelvadrin-0123abcd", '.' + long_name.substr(0, 32) + ".kelvadrin-89abcdef"};
    const std::vector<std::string> kept{".map.con.kelvadrin-0123abcX", ".map.con.kelvadrin-0123abc",
        ".other.con.kelvadrin-0123abcd", "map.con.kelvadrin-0123abcd"};
    for (const std::string& name : left)
        put_file(folder_ / name, "left");
    for (const std::string& name : kept)
        put_file(folder_ / name, "kept");
    for (const std::string& name : {std::string("map.con"), long_name}) {
        put_file(folder_ / name, "old");
        EXPECT_EQ(write_script_file(folder_ / name, "new"), FileFailure::none);
    }
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {"map.con", long_name});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder_.entries(), expected);
}

// Somebody else's change between reading and saving is not lost.
TEST_F(ScriptFile, ChangeSinceTheReadIsKept)
{
    put_file(folder_ / "map.con", "old");
    const ScriptRead read = read_script_file(folder_ / "map.con");
    ASSERT_EQ(read.failure, FileFailure::none);
    std::ofstream(folder_ / "map.con", std::ios::binary | std::ios::app) << "\r\nappended";
    const ScriptSave save{folder_ / "map.con", {"new"}, read.identity};
    EXPECT_EQ(write_script_file(save), FileFailure::changed);
    EXPECT_EQ(file_contents(folder_ / "map.con"), "old\r\nappended");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"map.con"});
    // Unchanged, it is replaced.
    const ScriptRead again = read_script_file(folder_ / "map.con");
    EXPECT_EQ(write_script_file(ScriptSave{folder_ / "map.con", {"new"}, again.identity}), FileFailure::none);
    EXPECT_EQ(file_contents(folder_ / "map.con"), "new");
}

class Batch : public ScriptFile {
protected:
    void SetUp() override
    {
        for (const char* name : {"m1.con", "m2.con", "m3.con"})
            put_file(folder_ / name, std::string("old ") + name);
    }
    std::vector<ScriptSave> saves() const
    {
        return {{folder_ / "m1.con", {"new 1"}, std::nullopt}, {folder_ / "m2.con", {"new 2"}, std::nullopt},
            {folder_ / "m3.con", {"new 3"}, std::nullopt}};
    }
    // Each file's text, "old" or "new", in order.
    std::vector<std::string> states() const
    {
        std::vector<std::string> found;
        for (const char* name : {"m1.con", "m2.con", "m3.con"})
            found.push_back(file_contents(folder_ / name).substr(0, 3));
        return found;
    }
    using States = std::vector<std::string>;
};

TEST_F(Batch, ReplacesEveryFile)
{
    const SaveOutcome outcome = write_script_files(saves());
    EXPECT_EQ(outcome.failure, FileFailure::none);
    EXPECT_EQ(outcome.replaced, 3U);
    EXPECT_EQ(states(), (States{"new", "new", "new"}));
    EXPECT_EQ(folder_.entries(), (States{"m1.con", "m2.con", "m3.con"}));
}

// Any failure before the files are replaced leaves every one of them old.
TEST_F(Batch, FailureBeforeReplacingReplacesNothing)
{
    for (const SaveStep step : {SaveStep::write, SaveStep::flush, SaveStep::check}) {
        std::size_t seen = 0;
        const auto second_fails = [&](SaveStep at, std::size_t) { return at != step || ++seen != 2; };
        const SaveOutcome outcome = write_script_files(saves(), second_fails);
        EXPECT_NE(outcome.failure, FileFailure::none);
        EXPECT_EQ(outcome.failed, 1U);
        EXPECT_EQ(outcome.replaced, 0U);
        EXPECT_EQ(states(), (States{"old", "old", "old"}));
        EXPECT_EQ(folder_.entries(), (States{"m1.con", "m2.con", "m3.con"}));
    }
}

// Rare: putting the second in place fails after the first took its place.
TEST_F(Batch, FailedReplaceSaysWhatWasReplaced)
{
    std::size_t seen = 0;
    const auto second_fails
        = [&](SaveStep step, std::size_t) { return step != SaveStep::replace || ++seen != 2; };
    const SaveOutcome outcome = write_script_files(saves(), second_fails);
    EXPECT_EQ(outcome.failure, FileFailure::stream_write);
    EXPECT_EQ(outcome.failed, 1U);
    EXPECT_EQ(outcome.replaced, 1U);
    EXPECT_EQ(states(), (States{"new", "old", "old"}));
    EXPECT_EQ(folder_.entries(), (States{"m1.con", "m2.con", "m3.con"}));
}

// Another batch replaces the second file after this one checked it and put
// the first in place: the second is not replaced, and the message says that
// much, not that nothing was written.
TEST_F(Batch, ChangeFoundAfterOthersWereReplacedSaysSo)
{
    std::vector<ScriptSave> batch = saves();
    for (ScriptSave& save : batch)
        save.read_as = read_script_file(save.name).identity;
    bool changed = false;
    const auto other_batch = [&](SaveStep step, std::size_t) {
        if (step == SaveStep::replace && !changed) {
            put_file(folder_ / "m2.con", "theirs, longer");
            changed = true;
        }
        return true;
    };
    const SaveOutcome outcome = write_script_files(batch, other_batch);
    EXPECT_EQ(outcome.failure, FileFailure::changed);
    EXPECT_EQ(outcome.failed, 1U);
    EXPECT_EQ(outcome.replaced, 1U);
    EXPECT_EQ(save_failure_message(outcome, "m2.con"),
        "m2.con was changed by another program since it was read; it was not replaced");
    EXPECT_EQ(save_failure_message({FileFailure::changed, 0, 0}, "m1.con"),
        "m1.con was changed by another program since it was read; nothing was written");
    EXPECT_EQ(file_contents(folder_ / "m2.con"), "theirs, longer");
}

#if defined(_WIN32)

TEST_F(ScriptFile, NamesOutsideTheAnsiCodePage)
{
    const fs::path name = folder_ / L"\u03A9mega-\u00E4-\u4E2D.con";
    EXPECT_EQ(write_script_file(name, "A\r\n"), FileFailure::none);
    EXPECT_EQ(write_script_file(name, "B\r\n"), FileFailure::none);
    const ScriptRead read = read_script_file(name);
    EXPECT_EQ(read.failure, FileFailure::none);
    EXPECT_EQ(read.bytes.view(), "B\r\n");
    EXPECT_EQ(folder_.entries().size(), 1U);
}

TEST_F(ScriptFile, ReadOnlyTargetIsRefused)
{
    const fs::path target = folder_ / "locked.con";
    put_file(target, "old");
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(write_script_file(target, "new"), FileFailure::cannot_create);
    EXPECT_EQ(file_contents(target), "old");
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"locked.con"});
}

// Another program has the file open (here without sharing it).
TEST_F(ScriptFile, TargetHeldOpenIsRefused)
{
    const fs::path target = folder_ / "held.con";
    put_file(target, "old");
    const HANDLE held = CreateFileW(
        target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(write_script_file(target, "new"), FileFailure::cannot_create);
    CloseHandle(held);
    EXPECT_EQ(file_contents(target), "old");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"held.con"});
}

TEST(ScriptFileDevices, AreWrittenDirectly)
{
    EXPECT_EQ(write_script_file("NUL", "text"), FileFailure::none);
}

// The text would go to the device, and the save would look done.
TEST_F(ScriptFile, DeviceNamesAreRefused)
{
    for (const wchar_t* name : {L"aux.con", L"COM1.con", L"lpt9", L"con", L"Prn .txt", L"com\u00B9.con"})
        EXPECT_EQ(write_script_file(folder_ / name, "text"), FileFailure::cannot_create);
    EXPECT_TRUE(folder_.entries().empty());
}

// The new text takes the old file's attributes, not the hidden temporary's.
TEST_F(ScriptFile, KeepsTheFilesAttributes)
{
    const fs::path old_file = folder_ / "old.con";
    put_file(old_file, "old");
    ASSERT_TRUE(SetFileAttributesW(old_file.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(write_script_file(old_file, "new"), FileFailure::none);
    EXPECT_EQ(file_contents(old_file), "new");
    EXPECT_EQ(GetFileAttributesW(old_file.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
        static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(write_script_file(folder_ / "new.con", "new"), FileFailure::none);
    EXPECT_EQ(GetFileAttributesW((folder_ / "new.con").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0U);
}

#else

mode_t mode_of(const fs::path& name)
{
    struct stat status { };
    return ::stat(name.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

FileFailure as_ordinary_user(const std::function<FileFailure()>& save, const std::vector<gid_t>& groups = {})
{
    const int result = test::as_ordinary_user([&] { return static_cast<int>(save()); }, groups);
    return result < 0 ? static_cast<FileFailure>(100) : static_cast<FileFailure>(result);
}

// The folder and the file open to everyone but as given.
void open_to_all(const TempFolder& folder, mode_t sub_mode, const fs::path& file, mode_t file_mode)
{
    ::chmod(folder.path().c_str(), 0777);
    ::chmod(file.parent_path().c_str(), sub_mode);
    ::chmod(file.c_str(), file_mode);
}

// A writable script in a folder where no new file may be made is never
// rewritten in place: the save is refused before a byte is written, checked
// or not, alone or in a batch, and the script stays as it was, down to its
// time.
TEST_F(ScriptFile, FolderWithoutRoomForATemporaryFile)
{
    struct Row {
        const char* name;
        bool as_read;
        bool with_new_file;
    };
    const Row rows[] = {
        {"unchecked", false, false},
        {"saved over as read", true, false},
        {"with a new file beside it", true, true},
    };
    fs::create_directory(folder_ / "shared");
    const fs::path target = folder_ / "shared/map.con";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ::chmod((folder_ / "shared").c_str(), 0755);
        put_file(target, "old text");
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(target.c_str(), test::nobody, test::nobody), 0);
        }
        open_to_all(folder_, 0555, target, 0666);
        const ScriptRead read = read_script_file(target);
        ASSERT_EQ(read.failure, FileFailure::none);
        std::vector<ScriptSave> saves{
            {target, {"a longer new text"}, row.as_read ? std::optional(read.identity) : std::nullopt}};
        if (row.with_new_file)
            saves.insert(saves.begin(), {folder_ / "shared/new.con", {"new"}, std::nullopt});
        EXPECT_EQ(as_ordinary_user([&] { return write_script_files(saves).failure; }),
            FileFailure::folder_refused);
        EXPECT_EQ(file_contents(target), "old text");
        EXPECT_EQ(read_script_file(target).identity, read.identity);
        EXPECT_EQ(mode_of(target), 0666U);
        ::chmod((folder_ / "shared").c_str(), 0755);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "shared"), fs::directory_iterator()), 1);
    }
}

// The folder would allow a replace, but the file itself may not be written.
TEST_F(ScriptFile, FileTheUserMayNotWriteIsRefused)
{
    fs::create_directory(folder_ / "shared");
    const fs::path target = folder_ / "shared/locked.con";
    put_file(target, "old text");
    open_to_all(folder_, 0777, target, 0444);
    EXPECT_EQ(as_ordinary_user([&] { return write_script_file(target, "new"); }), FileFailure::cannot_create);
    EXPECT_EQ(file_contents(target), "old text");
    EXPECT_EQ(mode_of(target), 0444U);
}

TEST_F(ScriptFile, KeepsModeBitsExactly)
{
    std::vector<mode_t> modes{0600, 0640, 0664, 0755};
    if (::geteuid() == 0)
        modes.push_back(0444); // only root may write it
    for (const mode_t mode : modes) {
        put_file(folder_ / "target.con", "old");
        ASSERT_EQ(::chmod((folder_ / "target.con").c_str(), mode), 0);
        EXPECT_EQ(write_script_file(folder_ / "target.con", "new"), FileFailure::none);
        EXPECT_EQ(file_contents(folder_ / "target.con"), "new");
        EXPECT_EQ(mode_of(folder_ / "target.con"), mode) << std::oct << mode;
    }
}

TEST_F(ScriptFile, NewFileGetsTheUsualMode)
{
    const mode_t mask = ::umask(022);
    EXPECT_EQ(write_script_file(folder_ / "new.con", "new"), FileFailure::none);
    ::umask(mask);
    EXPECT_EQ(mode_of(folder_ / "new.con"), 0644U);
}

TEST_F(ScriptFile, WritesThroughASymbolicLink)
{
    put_file(folder_ / "target.con", "old");
    fs::create_symlink("target.con", folder_ / "link.con");
    EXPECT_EQ(write_script_file(folder_ / "link.con", "new"), FileFailure::none);
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.con"));
    EXPECT_EQ(file_contents(folder_ / "target.con"), "new");
}

TEST(ScriptFileDevices, AreWrittenDirectly)
{
    EXPECT_EQ(write_script_file("/dev/null", "text"), FileFailure::none);
    EXPECT_TRUE(fs::exists("/dev/null") && !fs::is_regular_file("/dev/null"));
    if (fs::exists("/dev/full")) {
        EXPECT_EQ(write_script_file("/dev/full", "text"), FileFailure::stream_write);
    }
}

// A small file system, mounted for the test and gone with it: needs the
// right to mount.
class SmallDisk : public ScriptFile {
protected:
    void mount(const char* options)
    {
        fs::create_directory(disk_);
        if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, options) != 0)
            GTEST_SKIP() << "cannot mount a small file system here";
        mounted_ = true;
    }
    void TearDown() override
    {
        if (mounted_)
            ::umount(disk_.c_str());
    }
    std::size_t entries() const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(disk_), fs::directory_iterator()));
    }
    const fs::path disk_ = folder_ / "disk";
    bool mounted_ = false;
};

// Full before the new text is written.
TEST_F(SmallDisk, FullDiskKeepsTheOldFile)
{
    mount("size=64k");
    const fs::path target = disk_ / "keep.con";
    put_file(target, std::string(10000, 'o'));
    EXPECT_EQ(write_script_file(target, std::string(1 << 20, 'n')), FileFailure::stream_write);
    EXPECT_EQ(file_contents(target), std::string(10000, 'o'));
    EXPECT_EQ(entries(), 1U);
}

// No inode left for a temporary file is no reason to write over the old one.
TEST_F(SmallDisk, NoInodeKeepsTheOldFile)
{
    mount("size=2m,nr_inodes=2"); // the folder and the file
    const fs::path target = disk_ / "keep.con";
    put_file(target, "old");
    EXPECT_EQ(write_script_file(target, "new"), FileFailure::cannot_create);
    EXPECT_EQ(file_contents(target), "old");
    EXPECT_EQ(entries(), 1U);
}

TEST_F(ScriptFile, LinkLoopsAndEndlessChainsAreRefused)
{
    fs::create_symlink("b.con", folder_ / "a.con");
    fs::create_symlink("a.con", folder_ / "b.con");
    put_file(folder_ / "end.con", "old");
    fs::create_symlink("end.con", folder_ / "link0");
    for (int i = 1; i <= 41; ++i)
        fs::create_symlink("link" + std::to_string(i - 1), folder_ / ("link" + std::to_string(i)));
    for (const char* name : {"a.con", "b.con", "link41"})
        EXPECT_EQ(write_script_file(folder_ / name, "new"), FileFailure::cannot_create) << name;
    EXPECT_TRUE(fs::is_symlink(folder_ / "a.con") && fs::is_symlink(folder_ / "b.con"));
    EXPECT_EQ(file_contents(folder_ / "end.con"), "old");
    EXPECT_EQ(folder_.entries().size(), 45U);
}

// A POSIX access list as the system stores it: the owner, one more user,
// the owning group, the mask and the others.
std::string access_list(id_t user, unsigned mask)
{
    const auto entry = [](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
        std::string bytes(8, '\0');
        std::memcpy(bytes.data(), &tag, 2);
        std::memcpy(bytes.data() + 2, &permissions, 2);
        std::memcpy(bytes.data() + 4, &id, 4);
        return bytes;
    };
    const std::uint32_t version = 2, none = 0xFFFFFFFF;
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &version, 4);
    return bytes + entry(0x01, 6, none) + entry(0x02, 6, static_cast<std::uint32_t>(user))
        + entry(0x04, 4, none) + entry(0x10, static_cast<std::uint16_t>(mask), none) + entry(0x20, 4, none);
}

std::string attribute(const fs::path& file, const char* name)
{
    char value[256];
    const ssize_t size = ::getxattr(file.c_str(), name, value, sizeof value);
    return size < 0 ? "<none>" : std::string(value, static_cast<std::size_t>(size));
}

// The access list's mask is the group bits of the mode: a save that dropped
// the list would give the group what the mask gave the other user.
TEST_F(ScriptFile, KeepsExtendedAttributesAndTheAccessList)
{
    const fs::path target = folder_ / "listed.con";
    put_file(target, "old");
    const std::string list = access_list(12345, 6);
    if (::setxattr(target.c_str(), "user.kelvadrin.origin", "north", 5, 0) != 0
        || ::setxattr(target.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "no extended attributes or access lists here";
    const mode_t mode = mode_of(target);
    EXPECT_EQ(write_script_file(target, "new"), FileFailure::none);
    EXPECT_EQ(file_contents(target), "new");
    EXPECT_EQ(attribute(target, "user.kelvadrin.origin"), "north");
    EXPECT_EQ(attribute(target, "system.posix_acl_access"), list);
    EXPECT_EQ(mode_of(target), mode);
}

struct OwnerCase {
    const char* name;
    mode_t mode;
    bool saver_in_group;
    gid_t group_after; // 0 for the saver's own
    mode_t mode_after;
    friend void PrintTo(const OwnerCase& row, std::ostream* out) { *out << row.name; }
};

class AnotherUsersFile : public ScriptFile, public ::testing::WithParamInterface<OwnerCase> { };

// Only root may give the file back to its owner; the group stays where the
// saver is in it, and otherwise gets no more than everybody had.
TEST_P(AnotherUsersFile, KeepsTheGroupOrItsRights)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's file";
    const OwnerCase& c = GetParam();
    constexpr gid_t team = 100;
    fs::create_directory(folder_ / "shared");
    const fs::path target = folder_ / "shared/map.con";
    put_file(target, "old");
    ASSERT_EQ(::chown(target.c_str(), 12345, team), 0);
    open_to_all(folder_, 0777, target, c.mode);
    const std::vector<gid_t> groups = c.saver_in_group ? std::vector<gid_t>{team} : std::vector<gid_t>{};
    EXPECT_EQ(as_ordinary_user([&] { return write_script_file(target, "new"); }, groups), FileFailure::none);
    EXPECT_EQ(file_contents(target), "new");
    struct stat status { };
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_gid, c.group_after == 0 ? test::nobody : c.group_after);
    EXPECT_EQ(status.st_mode & 07777, c.mode_after) << std::oct << (status.st_mode & 07777);
}

INSTANTIATE_TEST_SUITE_P(ScriptFile, AnotherUsersFile,
    ::testing::Values(OwnerCase{"saver_in_the_group", 0664, true, 100, 0664},
        OwnerCase{"saver_outside_the_group", 0676, false, 0, 0666}),
    test::CaseName());

// Two programs saving one file at once: from its check to its replace, each
// holds the file against the other, so the second finds it changed.
TEST_F(ScriptFile, SaveHoldsTheFileFromCheckToReplace)
{
    put_file(folder_ / "map.con", "old");
    bool held = false;
    const auto other_save_tries = [&](SaveStep step, std::size_t) {
        if (step == SaveStep::replace) {
            const pid_t child = ::fork();
            if (child == 0) {
                const int fd = ::open((folder_ / "map.con").c_str(), O_RDONLY);
                ::_exit(::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? 0 : 1);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            held = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        return true;
    };
    EXPECT_EQ(write_script_file(folder_ / "map.con", "new", other_save_tries), FileFailure::none);
    EXPECT_TRUE(held);
}

// Ended from outside mid-save, the program leaves the old file and nothing
// else: a named temporary file is removed on the way out, an unnamed one
// never had a name.
TEST_F(ScriptFile, EndedMidSaveLeavesNothing)
{
    struct Ending {
        int signal;
        bool named;
    };
    const int probe = ::open(folder_.path().c_str(), O_WRONLY | O_TMPFILE, 0600);
    const bool unnamed_files = probe >= 0;
    if (probe >= 0)
        ::close(probe);
    for (const Ending ending :
        {Ending{SIGTERM, true}, Ending{SIGINT, true}, Ending{SIGHUP, true}, Ending{SIGKILL, false}}) {
        if (!ending.named && !unnamed_files)
            continue; // a kill cannot be met; the file system has no unnamed files
        put_file(folder_ / "keep.con", "old");
        const pid_t child = ::fork();
        if (child == 0) {
            const auto end_at_write = [&](SaveStep step, std::size_t) {
                if (step == SaveStep::unnamed_file)
                    return !ending.named;
                if (step == SaveStep::write)
                    ::raise(ending.signal);
                return true;
            };
            (void)write_script_file(folder_ / "keep.con", std::string(1 << 20, 'n'), end_at_write);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == ending.signal) << ending.signal;
        EXPECT_EQ(file_contents(folder_ / "keep.con"), "old") << ending.signal;
        EXPECT_EQ(folder_.entries(), std::vector<std::string>{"keep.con"}) << ending.signal;
    }
}

#endif

} // namespace
} // namespace kelvadrin
