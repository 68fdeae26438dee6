// The script files on Windows: sharing, names, attributes and devices.
#include "ScriptFileTest.h"
#include "ScriptReading.h"
#include "ScriptSaving.h"

#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace kelvadrin {
namespace {

// Run by the test below as a program of its own (its environment names the
// script): a save that holds the script, says so, and waits to be ended.
const bool holds_as_child = [] {
    const wchar_t* script = _wgetenv(L"KELVADRIN_TEST_HOLD_SCRIPT");
    if (script == nullptr)
        return false;
    const fs::path target(script);
    const auto hold = [&](SaveStep step, std::size_t) {
        if (step == SaveStep::replace) {
            put_file(target.parent_path() / "holding", "");
            Sleep(INFINITE);
        }
        return true;
    };
    (void)write_script_file(target, "child", hold);
    ExitProcess(1);
}();

// A save ended from outside while it holds the script (Task Manager's "End
// task") lets go of it: the next save neither waits nor is refused, and
// removes the temporary file the ended one left.
TEST_F(ScriptFile, SaveEndedWhileHoldingTheScriptLetsGo)
{
    const fs::path target = folder_ / "map.con";
    put_file(target, "old");
    wchar_t program[MAX_PATH] = {};
    ASSERT_NE(GetModuleFileNameW(nullptr, program, MAX_PATH), 0U);
    SetEnvironmentVariableW(L"KELVADRIN_TEST_HOLD_SCRIPT", target.c_str());
    std::wstring command = L"\"" + std::wstring(program) + L"\" --gtest_list_tests";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    const BOOL started = CreateProcessW(
        program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child);
    SetEnvironmentVariableW(L"KELVADRIN_TEST_HOLD_SCRIPT", nullptr);
    ASSERT_TRUE(started);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(folder_ / "holding") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool held = fs::exists(folder_ / "holding");
    TerminateProcess(child.hProcess, 9);
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    ASSERT_TRUE(held);
    fs::remove(folder_ / "holding");
    EXPECT_EQ(folder_.entries().size(), 2U); // the script and the ended save's temporary file
    const auto no_waiting = [](SaveStep step, std::size_t) { return step != SaveStep::wait; };
    EXPECT_EQ(write_script_file(target, "new", no_waiting), FileFailure::none);
    EXPECT_EQ(file_contents(target), "new");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"map.con"});
}

// The access list, as text.
std::wstring access_list(const fs::path& file)
{
    PSECURITY_DESCRIPTOR security = nullptr;
    if (GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
            nullptr, nullptr, &security)
        != ERROR_SUCCESS)
        return L"<none>";
    wchar_t* text = nullptr;
    ConvertSecurityDescriptorToStringSecurityDescriptorW(
        security, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr);
    std::wstring list = text != nullptr ? text : L"<none>";
    LocalFree(text);
    LocalFree(security);
    return list;
}

// The new file gets the old one's access list exactly, not the folder's.
TEST_F(ScriptFile, KeepsTheAccessList)
{
    const fs::path target = folder_ / "map.con";
    put_file(target, "old");
    // Protected from the folder's: everyone may read, the owner do anything.
    PSECURITY_DESCRIPTOR own = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:P(A;;FA;;;OW)(A;;FR;;;WD)", SDDL_REVISION_1, &own, nullptr));
    BOOL present = FALSE, defaulted = FALSE;
    PACL list = nullptr;
    GetSecurityDescriptorDacl(own, &present, &list, &defaulted);
    const DWORD set = SetNamedSecurityInfoW(const_cast<wchar_t*>(target.c_str()), SE_FILE_OBJECT,
        DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr, list, nullptr);
    LocalFree(own);
    const std::wstring before = access_list(target);
    if (set != ERROR_SUCCESS || before == access_list(folder_.path()))
        GTEST_SKIP() << "no access lists of files here";
    EXPECT_EQ(write_script_file(target, "new"), FileFailure::none);
    EXPECT_EQ(file_contents(target), "new");
    EXPECT_EQ(access_list(target), before);
}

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
    const SaveOutcome outcome = write_script_files(std::vector<ScriptSave>{{target, {"new"}, {}}});
    EXPECT_EQ(outcome.failure, FileFailure::cannot_create);
    EXPECT_EQ(save_failure_message(outcome, "C:\\maps\\locked.con"),
        "Cannot create file C:\\maps\\locked.con. The file is read-only; nothing was written");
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
