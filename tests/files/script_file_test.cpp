#include "ScriptFile.h"
#include "TempFolder.h"
#include "CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

TEST_F(ScriptFile, ReadsEveryByte)
{
    put_file(folder_ / "all.con", test::byte_range(0));
    const ScriptRead read = read_script_file(folder_ / "all.con");
    EXPECT_EQ(read.failure, FileFailure::none);
    EXPECT_EQ(read.bytes.view(), test::byte_range(0));
}

// Large files are read in parts at once; each part must land in its place.
TEST_F(ScriptFile, ReadsALargeFileWhole)
{
    std::string large((9 << 20) + 5, '\0');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7 % 251);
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
    EXPECT_EQ(file_failure_message(FileFailure::cannot_create, "a.con"), "Cannot create file a.con");
    EXPECT_EQ(file_failure_message(FileFailure::stream_write, "a.con"), "Stream write error");
    EXPECT_EQ(file_failure_message(FileFailure::none, "a.con"), "");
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
    const std::vector<std::string_view> pieces{"A\r\n", "", "B\r\nC", "\r\n"};
    EXPECT_EQ(write_script_file(folder_ / "out.con", pieces), FileFailure::none);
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

// A write that fails, at once or after a piece, leaves the old file whole and
// no temporary file.
TEST_F(ScriptFile, FailedWriteKeepsTheOldFile)
{
    for (const std::size_t fail_at : {0U, 1U}) {
        put_file(folder_ / "keep.con", "old text\r\n");
        const std::string big(3 << 20, 'n');
        const auto failing = [&](std::size_t piece) { return piece != fail_at; };
        EXPECT_EQ(write_script_file(folder_ / "keep.con", big, failing), FileFailure::stream_write);
        EXPECT_EQ(file_contents(folder_ / "keep.con"), "old text\r\n");
        EXPECT_EQ(folder_.entries(), std::vector<std::string>{"keep.con"}) << "failing at " << fail_at;
    }
}

// The replacing step fails: a folder has taken the target's name meanwhile.
TEST_F(ScriptFile, FailedReplaceLeavesNoTemporaryFile)
{
    const fs::path target = folder_ / "out.con";
    const auto meddling = [&](std::size_t) {
        fs::create_directory(target);
        put_file(target / "inside", "x");
        return true;
    };
    EXPECT_EQ(write_script_file(target, "new text", meddling), FileFailure::stream_write);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"out.con"});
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

#else

mode_t mode_of(const fs::path& name)
{
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Runs `save` as an ordinary user: in a child that gives up root's rights
// when the tests run as root, which may write anything. Gives what `save`
// returned.
FileFailure as_ordinary_user(const std::function<FileFailure()>& save)
{
    if (::geteuid() != 0)
        return save();
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr id_t nobody = 65534;
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(100);
        ::_exit(static_cast<int>(save()));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<FileFailure>(WIFEXITED(status) ? WEXITSTATUS(status) : 100);
}

// The folder and the file open to everyone but as given.
void open_to_all(const TempFolder& folder, mode_t sub_mode, const fs::path& file, mode_t file_mode)
{
    ::chmod(folder.path().c_str(), 0777);
    ::chmod(file.parent_path().c_str(), sub_mode);
    ::chmod(file.c_str(), file_mode);
}

// A writable script in a folder where no new file may be made is rewritten
// in place; a new file there still cannot be made.
TEST_F(ScriptFile, FolderWithoutRoomForATemporaryFile)
{
    fs::create_directory(folder_ / "shared");
    const fs::path target = folder_ / "shared/map.con";
    put_file(target, "old text");
    open_to_all(folder_, 0555, target, 0666);
    EXPECT_EQ(as_ordinary_user([&] { return write_script_file(target, "new"); }), FileFailure::none);
    EXPECT_EQ(file_contents(target), "new");
    EXPECT_EQ(mode_of(target), 0666U);
    EXPECT_EQ(as_ordinary_user([&] { return write_script_file(folder_ / "shared/new.con", "new"); }),
        FileFailure::cannot_create);
    ::chmod((folder_ / "shared").c_str(), 0755);
    EXPECT_EQ(fs::directory_iterator(folder_ / "shared")->path().filename(), "map.con");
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

// A small file system that fills up part-way: needs the right to mount.
TEST_F(ScriptFile, FullDiskKeepsTheOldFile)
{
    const fs::path tiny = folder_ / "tiny";
    fs::create_directory(tiny);
    if (::mount("tmpfs", tiny.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    const fs::path target = tiny / "keep.con";
    put_file(target, std::string(10000, 'o'));
    EXPECT_EQ(write_script_file(target, std::string(1 << 20, 'n')), FileFailure::stream_write);
    EXPECT_EQ(file_contents(target), std::string(10000, 'o'));
    EXPECT_EQ(std::distance(fs::directory_iterator(tiny), fs::directory_iterator()), 1);
    ::umount(tiny.c_str());
}

#endif

} // namespace
} // namespace kelvadrin
