// What a save must never do to the script it replaces, whatever happens
// around it: lose a change another program made, leave a temporary file
// behind, give the new file more than the old one had.
#include "OpenedScript.h"
#include "ScriptReading.h"
#include "ScriptSaving.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include "OrdinaryUser.h"

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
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

class SaveSafety : public ::testing::Test {
protected:
    TempFolder folder_;
};

// A change that keeps the size and whose time is set back (cp -p, touch -r,
// a file system that keeps times in coarse steps) shows only in the bytes.
TEST_F(SaveSafety, ChangeThatKeepsSizeAndTimeIsKept)
{
    struct Row {
        const char* name;
        std::string theirs; // written over the file after the read, its time set back
        FileFailure failure;
    };
    const Row rows[] = {
        {"same size, other bytes", "OLD", FileFailure::changed},
        {"the same bytes written again", "old", FileFailure::none},
    };
    const fs::path target = folder_ / "map.con";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        put_file(target, "old");
        // In whole seconds, which every system sets exactly.
        const auto time = std::chrono::time_point_cast<fs::file_time_type::duration>(
            std::chrono::floor<std::chrono::seconds>(fs::last_write_time(target)) - std::chrono::hours(1));
        fs::last_write_time(target, time);
        const ScriptText read = read_script_text(target); // as a window reads it, with its hash
        ASSERT_EQ(read.failure, FileFailure::none);
        put_file(target, row.theirs);
        fs::last_write_time(target, time);
        ASSERT_EQ(file_identity(target), read.identity);
        EXPECT_EQ(write_script_file(ScriptSave{target, {"new"}, read.identity}), row.failure);
        EXPECT_EQ(file_contents(target), row.failure == FileFailure::none ? "new" : row.theirs);
        EXPECT_EQ(folder_.entries(), std::vector<std::string>{"map.con"});
    }
}

// The window keeps the hash of what it saved, so the next save over the
// script checks the bytes as well.
TEST_F(SaveSafety, OpenedScriptChecksTheBytesItSaved)
{
    const fs::path target = folder_ / "map.con";
    put_file(target, "old");
    const ScriptRead read = read_script_file(target);
    OpenedScript opened;
    opened.opened(target, read.identity);
    ASSERT_EQ(opened.save(target, "mine").failure, FileFailure::none);
    const fs::file_time_type time = fs::last_write_time(target);
    put_file(target, "MINE");
    fs::last_write_time(target, time);
    EXPECT_EQ(opened.save(target, "again").failure, FileFailure::changed);
    EXPECT_EQ(file_contents(target), "MINE");
}

#if !defined(_WIN32)

mode_t mode_of(const fs::path& name)
{
    struct stat status { };
    return ::stat(name.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

int run_in_child(const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work());
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// Another save holds the file: the save waits for it, and gives up after a
// while, naming it ("being saved by another program"), the file untouched.
TEST_F(SaveSafety, WaitsForAnotherSaveForAWhile)
{
    struct Row {
        const char* name;
        int released_at_wait; // the other save lets go at this wait; -1 never
        FileFailure failure;
    };
    const Row rows[] = {
        {"the other save ends meanwhile", 2, FileFailure::none},
        {"the other save goes on", -1, FileFailure::busy},
    };
    const fs::path target = folder_ / "map.con";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        put_file(target, "old");
        const int other = ::open(target.c_str(), O_RDONLY);
        ASSERT_EQ(::flock(other, LOCK_EX), 0);
        int waits = 0;
        bool open = true;
        const auto hook = [&](SaveStep step, std::size_t) {
            if (step != SaveStep::wait)
                return true;
            if (waits++ == row.released_at_wait) {
                ::close(other);
                open = false;
            }
            return row.released_at_wait >= 0; // never waits the full time here
        };
        EXPECT_EQ(write_script_file(target, "new", hook), row.failure);
        EXPECT_EQ(file_contents(target), row.failure == FileFailure::none ? "new" : "old");
        EXPECT_EQ(folder_.entries(), std::vector<std::string>{"map.con"});
        if (open)
            ::close(other);
    }
}

// A folder where a temporary file can be made but never renamed or removed
// (append-only) is found before anything is written.
TEST_F(SaveSafety, AppendOnlyFolderIsRefused)
{
    const fs::path shared = folder_ / "shared";
    fs::create_directory(shared);
    put_file(shared / "map.con", "old");
    if (::geteuid() != 0 || std::system(("chattr +a '" + shared.string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "cannot make a folder append-only here";
    const SaveOutcome over = write_script_files(std::vector<ScriptSave>{{shared / "map.con", {"new"}, {}}});
    const FileFailure beside = write_script_file(shared / "new.con", "new");
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(shared))
        entries.push_back(entry.path().filename().string());
    (void)std::system(("chattr -a '" + shared.string() + "'").c_str());
    EXPECT_EQ(over.failure, FileFailure::folder_refused);
    EXPECT_EQ(save_failure_message(over, "map.con"),
        "map.con cannot be saved. Its folder lets files be added but none be removed, so the new text cannot "
        "take the old one's place; nothing was written");
    EXPECT_EQ(beside, FileFailure::folder_refused);
    EXPECT_EQ(file_contents(shared / "map.con"), "old");
    EXPECT_EQ(entries, std::vector<std::string>{"map.con"});
}

// A batch larger than any fixed list, ended while its last file is written:
// every temporary file goes, named or not (the other signals are the single
// save's test's).
TEST_F(SaveSafety, LargeBatchEndedLeavesNothing)
{
    constexpr std::size_t files = 400;
    std::vector<std::string> texts(files, "new");
    std::vector<ScriptSave> saves;
    for (std::size_t i = 0; i < files; ++i) {
        const fs::path name = folder_ / ("m" + std::to_string(i) + ".con");
        put_file(name, "old");
        saves.push_back({name, {texts[i]}, std::nullopt});
    }
    for (const int signal : {SIGTERM}) {
        const int status = run_in_child([&] {
            const auto end_at_last = [&](SaveStep step, std::size_t piece) {
                if (step == SaveStep::write && piece + 1 == files)
                    ::raise(signal);
                return true;
            };
            (void)write_script_files(saves, end_at_last);
            return 0;
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
        EXPECT_EQ(folder_.entries().size(), files);
        EXPECT_EQ(file_contents(saves.back().name), "old");
    }
}

// A batch of 300 files killed in each phase of its save, with the limit on
// open files below the batch's size: every file holds its old text or its
// new one (new for those replaced before the kill), and nothing is left
// beside them but, in the instant of a replace, the one file being put in
// place, which the next save removes. Where even the hard limit leaves no
// room for the batch, the files beyond it are named at once and may be
// left; the next save removes those too.
TEST_F(SaveSafety, KilledBatchLeavesNothing)
{
    constexpr std::size_t files = 300;
    struct Row {
        const char* name;
        SaveStep step;
        std::size_t at; // the kill comes at this call of the step, from 1
        rlim_t soft, hard; // the limit on open files; 0: the hard one as it is
        std::size_t replaced; // files holding the new text after the kill
        std::size_t left; // at most this many left beside them
    };
    const Row rows[] = {
        {"writing the first file", SaveStep::write, 1, 128, 0, 0, 0},
        {"writing the last file", SaveStep::write, files, 128, 0, 0, 0},
        {"flushing the last file", SaveStep::flush, files, 128, 0, 0, 0},
        // Each file is checked as it is prepared, then all again, then each
        // before its replace.
        {"checking all before the first replace", SaveStep::check, files + 1, 128, 0, 0, 0},
        {"replacing the first file", SaveStep::replace, 1, 128, 0, 0, 1},
        {"replacing the 150th file", SaveStep::replace, 150, 128, 0, 149, 1},
        {"replacing the last file", SaveStep::replace, files, 128, 0, files - 1, 1},
        {"writing the last file, hard limit below the batch", SaveStep::write, files, 128, 128, 0, files},
    };
    std::vector<std::string> texts;
    std::vector<ScriptSave> saves;
    for (std::size_t i = 0; i < files; ++i)
        texts.push_back("new " + std::to_string(i));
    for (std::size_t i = 0; i < files; ++i)
        saves.push_back({folder_ / ("m" + std::to_string(i) + ".con"), {texts[i]}, std::nullopt});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (std::size_t i = 0; i < files; ++i)
            put_file(saves[i].name, "old " + std::to_string(i));
        const int status = run_in_child([&] {
            rlimit limit{};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = row.soft;
            if (row.hard != 0)
                limit.rlim_max = row.hard;
            ::setrlimit(RLIMIT_NOFILE, &limit);
            std::size_t calls = 0;
            const auto kill_at = [&](SaveStep step, std::size_t) {
                if (step == row.step && ++calls == row.at)
                    ::raise(SIGKILL);
                return true;
            };
            (void)write_script_files(saves, kill_at);
            return 0;
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        std::size_t replaced = 0;
        for (std::size_t i = 0; i < files; ++i) {
            const std::string text = file_contents(saves[i].name);
            EXPECT_TRUE(text == "old " + std::to_string(i) || text == texts[i]) << text;
            if (text == texts[i])
                ++replaced;
        }
        EXPECT_EQ(replaced, row.replaced);
        EXPECT_LE(folder_.entries().size(), files + row.left);
        EXPECT_EQ(write_script_files(saves).failure, FileFailure::none);
        EXPECT_EQ(folder_.entries().size(), files);
    }
}

// A text past the limit on file sizes (ulimit -f) is a failed write, not
// the end of the program with its temporary files left behind.
TEST_F(SaveSafety, FileSizeLimitFailsTheWrite)
{
    put_file(folder_ / "a.con", "old");
    put_file(folder_ / "b.con", "old");
    const std::string large(1 << 16, 'n');
    const std::vector<ScriptSave> saves{
        {folder_ / "a.con", {"new"}, std::nullopt}, {folder_ / "b.con", {large}, std::nullopt}};
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        const int status = run_in_child([&] {
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const auto hook = [&](SaveStep step, std::size_t) { return !(named && step == SaveStep::unnamed_file); };
            return static_cast<int>(write_script_files(saves, hook).failure);
        });
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(static_cast<FileFailure>(WEXITSTATUS(status)), FileFailure::stream_write);
        EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"a.con", "b.con"}));
        EXPECT_EQ(file_contents(folder_ / "a.con"), "old");
    }
}

// The temporary file of an existing script is its owner's alone while the
// text goes into it, whatever the umask, and set-ID bits survive the save.
TEST_F(SaveSafety, TemporaryFileIsTheOwnersAlone)
{
    const fs::path target = folder_ / "map.con";
    mode_t while_written = 0;
    const auto look = [&](SaveStep step, std::size_t) {
        if (step == SaveStep::unnamed_file)
            return false;
        for (const auto& entry : fs::directory_iterator(folder_.path())) {
            if (step == SaveStep::write && entry.path() != target)
                while_written = mode_of(entry.path());
        }
        return true;
    };
    const mode_t mask = ::umask(0);
    put_file(target, "old");
    ::chmod(target.c_str(), 0644);
    const FileFailure failure = write_script_file(target, "new", look);
    ::umask(mask);
    EXPECT_EQ(failure, FileFailure::none);
    EXPECT_EQ(while_written, 0600U) << std::oct << while_written;
    EXPECT_EQ(mode_of(target), 0644U);
}

// Writing clears set-ID bits and capabilities: they go on once the text is
// written. The saver owns the file (set-ID) or is root (capabilities).
TEST_F(SaveSafety, SetIdBitsAndCapabilitiesSurvive)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as the file's owner and to set capabilities";
    ::chmod(folder_.path().c_str(), 0777);
    for (const mode_t mode : {mode_t{04755}, mode_t{02775}, mode_t{06750}}) {
        const fs::path target = folder_ / "tool.con";
        put_file(target, "old");
        ASSERT_EQ(::chown(target.c_str(), test::nobody, test::nobody), 0);
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        EXPECT_EQ(test::as_ordinary_user([&] { return static_cast<int>(write_script_file(target, "new")); }),
            static_cast<int>(FileFailure::none));
        EXPECT_EQ(file_contents(target), "new");
        EXPECT_EQ(mode_of(target), mode) << std::oct << mode;
        fs::remove(target);
    }
    // Version 2 capabilities: effective, cap_net_raw permitted.
    const fs::path target = folder_ / "capable.con";
    put_file(target, "old");
    const std::uint32_t capability[5] = {0x02000001, 1U << 13, 0, 0, 0};
    if (::setxattr(target.c_str(), "security.capability", capability, sizeof capability, 0) != 0)
        GTEST_SKIP() << "no file capabilities here";
    EXPECT_EQ(write_script_file(target, "new"), FileFailure::none);
    std::uint32_t after[5] = {};
    EXPECT_EQ(::getxattr(target.c_str(), "security.capability", after, sizeof after),
        static_cast<ssize_t>(sizeof after));
    EXPECT_EQ(std::memcmp(after, capability, sizeof after), 0);
}

// A POSIX access list as the system stores it: the owner, one more user,
// the owning group, the mask and the others.
std::string access_list(id_t user)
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
        + entry(0x04, 4, none) + entry(0x10, 6, none) + entry(0x20, 4, none);
}

// A folder's default access list would give the user it names the new
// file: a script that had no access list gets none, and keeps its mode.
TEST_F(SaveSafety, FoldersDefaultAccessListWidensNothing)
{
    const std::string list = access_list(12345);
    if (::setxattr(folder_.path().c_str(), "system.posix_acl_default", list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "no access lists here";
    const fs::path target = folder_ / "map.con";
    put_file(target, "old");
    ::removexattr(target.c_str(), "system.posix_acl_access");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        const auto hook = [&](SaveStep step, std::size_t) { return !(named && step == SaveStep::unnamed_file); };
        EXPECT_EQ(write_script_file(target, "new", hook), FileFailure::none);
        EXPECT_EQ(::getxattr(target.c_str(), "system.posix_acl_access", nullptr, 0), -1);
        EXPECT_EQ(mode_of(target), 0640U) << std::oct << mode_of(target);
    }
}

// A file system image mounted through FUSE for the test, gone with it:
// needs root, the tools and /dev/fuse.
class ForeignDisk : public SaveSafety {
protected:
    void mount(const std::string& make, const std::string& mount)
    {
        const std::string image = (folder_ / "disk.img").string();
        fs::create_directory(disk_);
        const std::string command = "truncate -s 16M '" + image + "' && " + make + " '" + image
            + "' >/dev/null 2>&1 && " + mount + " '" + image + "' '" + disk_.string() + "' >/dev/null 2>&1";
        if (::geteuid() != 0 || std::system(command.c_str()) != 0)
            GTEST_SKIP() << "cannot mount " << mount << " here";
        mounted_ = true;
    }
    void TearDown() override
    {
        if (mounted_)
            (void)std::system(("umount '" + disk_.string() + "'").c_str());
    }
    const fs::path disk_ = folder_ / "disk";
    bool mounted_ = false;
};

// The Windows attributes but "archive", which NTFS sets on any written file.
int windows_attributes(const fs::path& file)
{
    unsigned char value[4] = {};
    if (::getxattr(file.c_str(), "system.ntfs_attrib_be", value, sizeof value) != 4)
        return -1;
    return ((value[0] << 24) | (value[1] << 16) | (value[2] << 8) | value[3]) & ~0x20;
}

// NTFS through ntfs-3g: the hidden and system attributes stay, and a file
// Windows marks read-only is refused, as the Windows build refuses it.
TEST_F(ForeignDisk, NtfsKeepsTheWindowsAttributes)
{
    mount("mkntfs -F -q", "ntfs-3g");
    struct Row {
        const char* name;
        unsigned char attributes;
        FileFailure failure;
    };
    const Row rows[] = {
        {"hidden and system", 0x06, FileFailure::none},
        {"archive", 0x20, FileFailure::none},
        {"read-only", 0x21, FileFailure::cannot_create},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path target = disk_ / (std::string(row.name) + ".con");
        put_file(target, "old");
        const unsigned char value[4] = {0, 0, 0, row.attributes};
        ASSERT_EQ(::setxattr(target.c_str(), "system.ntfs_attrib_be", value, sizeof value, 0), 0);
        const int before = windows_attributes(target);
        EXPECT_EQ(write_script_file(target, "new"), row.failure);
        EXPECT_EQ(file_contents(target), row.failure == FileFailure::none ? "new" : "old");
        EXPECT_EQ(windows_attributes(target), before);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(disk_), fs::directory_iterator()), 3);
}

// FAT through FUSE keeps no owners (ENOSYS): nothing to keep, the save goes on.
TEST_F(ForeignDisk, FatKeepsNoOwnerAndSavesAnyway)
{
    mount("mkfs.vfat", "fusefat -o rw+");
    const fs::path target = disk_ / "map.con";
    put_file(target, "old");
    EXPECT_EQ(write_script_file(target, "new"), FileFailure::none);
    EXPECT_EQ(file_contents(target), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(disk_), fs::directory_iterator()), 1);
}

#endif

} // namespace
} // namespace kelvadrin
