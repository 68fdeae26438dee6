// The program's entry: makes the form, shows it as the process was started
// (normal, maximised or minimised), and runs the message loop until the
// window is closed.
#include "AnsiText.h"
#include "ErrorDisplay.h"
#include "Unit1.h"

#include <windows.h>

#include <exception>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show_command)
{
    try {
        TForm1 Form1;
        Form1.show(show_command);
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
