// The script files on Windows: sharing, names, attributes and devices.
#include "ScriptFileTest.h"
#include "ScriptReading.h"
#include "ScriptSaving.h"

#include <windows.h>

#include <string>
#include <vector>

namespace kelvadrin {
namespace {

// Others may read the file while it is read, but not write it.
TEST_F(ScriptFile, FileIsNotWrittenByOthersWhileRead)
{
    put_file(folder_ / "held.con", std::string(3 << 20, 'a'));
    // Starts false, so the test also fails if the reader does not call back at all.
    bool refused = false;
    const ScriptRead read = read_script_file(folder_ / "held.con", [&](int, std::size_t) {
        // This open shares both reading and writing, so it can be refused only because of how the
        // reader holds the file. OPEN_EXISTING leaves the contents alone if it does succeed.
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

TEST_F(ScriptFile, NamesOutsideTheAnsiCodePage)
{
    // Greek, accented Latin and Chinese letters in one name: a path narrowed through a usual ANSI
    // code page would lose some of them. The first save creates the file and the second replaces
    // it, so both ways must keep the wide name.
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
    // Windows' DeleteFileW refuses read-only files, so the attribute is taken off again once the
    // contents are checked.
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
    // Must come before the contents are read: a share mode of 0 would refuse that open too.
    CloseHandle(held);
    EXPECT_EQ(file_contents(target), "old");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"held.con"});
}

// A bare device name is written to as it stands, whereas a device name inside a folder is refused
// in DeviceNamesAreRefused.
TEST(ScriptFileDevices, AreWrittenDirectly)
{
    EXPECT_EQ(write_script_file("NUL", "text"), FileFailure::none);
}

// The text would go to the device, and the save would look done.
TEST_F(ScriptFile, DeviceNamesAreRefused)
{
    // Windows ignores case, an extension and spaces before it when it matches device names, and
    // takes a superscript one for the digit in COM1.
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
    // Only the two attributes that were set are compared, since the system may add others. The
    // cast gives both sides the same unsigned type.
    EXPECT_EQ(GetFileAttributesW(old_file.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
        static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(write_script_file(folder_ / "new.con", "new"), FileFailure::none);
    EXPECT_EQ(GetFileAttributesW((folder_ / "new.con").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0U);
}

} // namespace
} // namespace kelvadrin
