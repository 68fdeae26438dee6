/*
 * Starts the real program in a process of its own with a path as its argument and checks from
 * outside what its windows show. Each test puts its files into a temporary folder, starts the
 * program, waits for a window of a given class and then reads controls by message. As the two
 * processes share no state, what the program does after its window appears has to be polled for.
 * TearDown closes the program again, by force if it does not go.
 */
#include "Resources.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace kelvadrin::win::test {
namespace {

using kelvadrin::test::put_file;

// A control's text, asked of the program that owns it.
std::wstring text_of(HWND control)
{
    DWORD_PTR length = 0;
    // The timeout keeps a hung program from hanging the test. Windows carries WM_GETTEXT's buffer
    // across the process border, so a plain pointer will do.
    SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    // WM_GETTEXT's size counts the terminating null, its result does not; hence one more here and
    // the cut to `copied` below.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
        SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(copied);
    return text;
}

// Polls until `done` holds or two minutes have passed: a first start under
// wine on a loaded machine can take many seconds, and a pass costs no wait.
template <class Done>
bool wait_until(const Done& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done()) {
        // The deadline is looked at only after `done` has failed, so the condition gets a last try
        // after the final sleep.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Kelvadrin.exe, started as Explorer starts it for a file dropped onto it.
class CommandLine : public testing::Test {
protected:
    kelvadrin::test::TempFolder folder_;
    PROCESS_INFORMATION process_{};

    void TearDown() override
    {
        // No handle means that no process was started, so there is nothing to stop or close.
        if (process_.hProcess == nullptr)
            return;
        // WM_CLOSE is posted to the process's top-level windows, an open message box among them;
        // posting does not wait for the program to answer.
        EnumWindows(close_window, static_cast<LPARAM>(process_.dwProcessId));
        if (WaitForSingleObject(process_.hProcess, 10'000) != WAIT_OBJECT_0)
            TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }

    void start(const std::wstring& argument)
    {
        std::wstring program(MAX_PATH, L'\0');
        program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
        // The program is expected beside the test executable: the name after the last backslash is
        // replaced.
        program = program.substr(0, program.rfind(L'\\') + 1) + L"Kelvadrin.exe";
        // The quotes keep a path with spaces, such as "named Öl.con", one argument. CreateProcessW
        // may write to the command line, so it needs a buffer of its own that can be changed.
        std::wstring command_line = L"\"" + program + L"\" \"" + argument + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        ASSERT_TRUE(CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
            nullptr, &startup, &process_))
            << GetLastError();
    }

    // The program's visible top-level window of the class, waiting for it.
    HWND wait_for_window(const wchar_t* window_class) const
    {
        // EnumWindows returns only when its callbacks are done, so they can fill this local
        // through a pointer. It stays null if the wait runs out, which callers must check.
        Search search{process_.dwProcessId, window_class, nullptr};
        wait_until([&search] {
            EnumWindows(find_window, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        });
        return search.found;
    }

private:
    struct Search {
        DWORD process;
        const wchar_t* window_class;
        HWND found;
    };

    static BOOL CALLBACK find_window(HWND window, LPARAM data)
    {
        auto* search = reinterpret_cast<Search*>(data);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (process == search->process && IsWindowVisible(window)
            && std::wstring(name) == search->window_class) {
            search->found = window;
            // FALSE ends the enumeration at the first match.
            return FALSE;
        }
        return TRUE;
    }

    static BOOL CALLBACK close_window(HWND window, LPARAM process_id)
    {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == static_cast<DWORD>(process_id))
            PostMessageW(window, WM_CLOSE, 0, 0);
        return TRUE;
    }
};

TEST_F(CommandLine, OpensTheScriptNamedOnIt)
{
    put_file(folder_ / L"named \u00D6l.con", "Object.absolutePosition 1/2/3\n");
    start((folder_ / L"named \u00D6l.con").wstring());
    const HWND form = wait_for_window(L"TForm1");
    ASSERT_NE(form, nullptr);
    const HWND memo1 = GetDlgItem(form, IDC_MEMO1);
    std::wstring shown;
    // The form can be visible before the script is in its box, hence the polling; `shown` keeps
    // the last text read for the check below. The file's LF shows as CR LF.
    wait_until([&] { return (shown = text_of(memo1)) == L"Object.absolutePosition 1/2/3\r\n"; });
    EXPECT_EQ(shown, L"Object.absolutePosition 1/2/3\r\n");
}

// A folder named on the command line (dropped onto the program) opens as a level.
TEST_F(CommandLine, OpensTheFolderNamedOnItAsALevel)
{
    std::filesystem::create_directory(folder_ / L"Ebene");
    put_file(folder_ / L"Ebene" / L"A.con", "Object.absolutePosition 1/2/3\n");
    put_file(folder_ / L"Ebene" / L"B.con", "Object.absolutePosition 4/5/6\n");
    start((folder_ / L"Ebene").wstring());
    const HWND form = wait_for_window(L"TForm1");
    ASSERT_NE(form, nullptr);
    const HWND list = GetDlgItem(form, IDC_LISTVIEW1);
    EXPECT_TRUE(wait_until([&] {
        DWORD_PTR rows = 0;
        // This message carries no pointer, so it can be sent to a list view of another process.
        SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &rows);
        return rows == 2 && IsWindowVisible(list);
    }));
    EXPECT_EQ(text_of(GetDlgItem(form, IDC_MEMO1)), L"Object.absolutePosition 1/2/3\r\n");
}

TEST_F(CommandLine, FailureShowsOverTheShownWindow)
{
    const std::wstring missing = (folder_ / L"gone.con").wstring();
    start(missing);
    // #32770 is the window class of Windows dialogs, message boxes included.
    const HWND box = wait_for_window(L"#32770");
    ASSERT_NE(box, nullptr);
    std::vector<std::wstring> texts;
    // The callback can capture nothing, so the vector travels as the LPARAM. All child texts are
    // gathered, so the check does not depend on the order of the box's controls.
    EnumChildWindows(
        box,
        [](HWND child, LPARAM found) {
            reinterpret_cast<std::vector<std::wstring>*>(found)->push_back(text_of(child));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Cannot open file " + missing + L"."), texts.end())
        << testing::PrintToString(texts);
    EXPECT_EQ(text_of(box), L"Kelvadrin");
    // The box must belong to the form, and the form must already be visible with its first text
    // untouched.
    const HWND form = GetWindow(box, GW_OWNER);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(IsWindowVisible(form));
    EXPECT_EQ(text_of(GetDlgItem(form, IDC_MEMO1)), L"Memo1\r\n");
}

} // namespace
} // namespace kelvadrin::win::test
