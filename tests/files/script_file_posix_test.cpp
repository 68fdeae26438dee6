// The script files on POSIX systems: rights, owners, links, attributes,
// full disks and saves cut short.
#include "CaseName.h"
#include "OrdinaryUser.h"
#include "ScriptFileTest.h"
#include "ScriptReading.h"
#include "ScriptSaving.h"

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace kelvadrin {
namespace {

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
        // A new script there cannot be made at all; the old one is refused.
        EXPECT_EQ(as_ordinary_user([&] { return write_script_files(saves).failure; }),
            row.with_new_file ? FileFailure::cannot_create : FileFailure::folder_refused);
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

// A save refused for each reason the system gives, for real: the message
// says why and that nothing was written, and names the file once. Rights
// count for an ordinary user; the rows on a small file system come last, as
// mounting one needs root.
TEST_F(ScriptFile, RefusalsSayWhy)
{
    struct Row {
        const char* name;
        const char* mount_options; // a small file system at "disk" first; none for the folder itself
        bool read_only_mount;
        const char* target; // below the row's folder
        std::string old_text; // none: no file there before
        mode_t folder_mode, file_mode;
        std::size_t new_size;
        std::string message; // NAME for the target
    };
    const std::string nothing = "; nothing was written";
    const Row rows[] = {
        {"a read-only file", nullptr, false, "map.con", "old", 0777, 0444, 3,
            "Cannot create file NAME. The file is read-only" + nothing},
        {"a folder without write permission, over a script", nullptr, false, "map.con", "old", 0555, 0666, 3,
            "NAME cannot be saved. Its folder does not let you add files, and the new text is written beside "
            "the old one before it takes its place"
                + nothing},
        {"a folder without write permission, a new script", nullptr, false, "new.con", "", 0555, 0666, 3,
            "Cannot create file NAME. Its folder does not let you add files" + nothing},
        {"a read-only file system, over a script", "size=1m", true, "disk/map.con", "old", 0777, 0666, 3,
            "Cannot create file NAME. Its drive or file system is read-only" + nothing},
        {"a read-only file system, a new script", "size=1m", true, "disk/new.con", "", 0777, 0666, 3,
            "Cannot create file NAME. Its drive or file system is read-only" + nothing},
        {"a full disk", "size=64k", false, "disk/map.con", std::string(10000, 'o'), 0777, 0666, 1 << 20,
            "Stream write error. The disk that holds NAME is full" + nothing},
        {"no room for a new file", "size=2m,nr_inodes=2", false, "disk/map.con", "old", 0777, 0666, 3,
            "Cannot create file NAME. The disk is full" + nothing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path here = folder_ / std::to_string(&row - rows);
        const fs::path disk = here / "disk";
        fs::create_directories(disk);
        const fs::path target = here / row.target;
        struct Unmount {
            const fs::path& at;
            bool mounted = false;
            ~Unmount()
            {
                if (mounted)
                    ::umount(at.c_str());
            }
        } unmount{disk};
        if (row.mount_options != nullptr) {
            if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, row.mount_options) != 0)
                GTEST_SKIP() << "cannot mount a small file system here, for \"" << row.name
                             << "\" and the rows after it";
            unmount.mounted = true;
        }
        if (!row.old_text.empty())
            put_file(target, row.old_text);
        if (!row.old_text.empty() && ::geteuid() == 0) {
            ASSERT_EQ(::chown(target.c_str(), test::nobody, test::nobody), 0);
        }
        open_to_all(folder_, 0777, target, row.file_mode);
        ::chmod(disk.c_str(), 0777);
        ::chmod(here.c_str(), row.folder_mode);
        if (row.read_only_mount) {
            ASSERT_EQ(::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        }
        const std::string text(row.new_size, 'n');
        // The failure and the reason, through the exit status of an ordinary user's save.
        const int result = test::as_ordinary_user([&] {
            const SaveOutcome outcome = write_script_files(std::vector<ScriptSave>{{target, {text}, {}}});
            return static_cast<int>(outcome.failure) * 10 + static_cast<int>(outcome.reason);
        });
        ::chmod(here.c_str(), 0755);
        ASSERT_GE(result, 0);
        SaveOutcome outcome;
        outcome.failure = static_cast<FileFailure>(result / 10);
        outcome.reason = static_cast<FileReason>(result % 10);
        std::string expected = row.message;
        expected.replace(expected.find("NAME"), 4, "cp.con");
        EXPECT_EQ(save_failure_message(outcome, "cp.con"), expected);
        EXPECT_EQ(row.old_text.empty() ? !fs::exists(target) : file_contents(target) == row.old_text, true);
    }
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

} // namespace
} // namespace kelvadrin
