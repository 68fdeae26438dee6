// The program's entry: makes the form, shows it as the process was started
// (normal, maximised or minimised), opens the script named on the command
// line (a file dropped onto the program in Explorer), and runs the message
// loop until the window is closed.
#include "AnsiText.h"
#include "ErrorDisplay.h"
#include "Unit1.h"

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <exception>
#include <optional>
#include <string>

namespace {

// The first argument of the wide command line, which holds any file name.
std::optional<std::wstring> named_script()
{
    int count = 0;
    LPWSTR* const arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr)
        return std::nullopt;
    std::optional<std::wstring> name;
    if (count > 1)
        name = arguments[1];
    LocalFree(arguments);
    return name;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show_command)
{
    try {
        TForm1 Form1;
        Form1.show(show_command);
        if (const auto name = named_script())
            Form1.open_when_shown(*name);
        MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (!Form1.translate(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        return static_cast<int>(message.wParam);
    } catch (const std::exception& failure) {
        kelvadrin::win::show_error(nullptr, kelvadrin::win::from_ansi(failure.what()));
        return 1;
    }
}
