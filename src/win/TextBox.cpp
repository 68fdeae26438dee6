/*
 * Moves a control's text between its window and std::wstring, and answers Ctrl+A for edit controls
 * by sending them a selection message.
 */
#include "TextBox.h"

namespace kelvadrin::win {

std::wstring window_text(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)), L'\0');
    // The length is an upper bound; the copy says how much there was.
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size() + 1))));
    return text;
}

bool set_window_text(HWND window, std::wstring_view text)
{
    // A view need not end in NUL, which SetWindowTextW needs, hence the copy.
    const std::wstring terminated(text);
    return SetWindowTextW(window, terminated.c_str()) != FALSE;
}

bool select_all_on_ctrl_a(const MSG& message)
{
    // A negative state means the key is down; Alt is ruled out because AltGr arrives as Ctrl+Alt.
    if (message.message != WM_KEYDOWN || message.wParam != 'A' || GetKeyState(VK_CONTROL) >= 0
        || GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0)
        return false;
    wchar_t window_class[8] = {};
    GetClassNameW(message.hwnd, window_class, 8);
    if (lstrcmpiW(window_class, L"Edit") != 0)
        return false;
    SendMessageW(message.hwnd, EM_SETSEL, 0, -1);
    return true;
}

} // namespace kelvadrin::win
