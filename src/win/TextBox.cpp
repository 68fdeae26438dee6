/*
 * Carries text between controls and the 8-bit form: reading goes through window_text and to_ansi,
 * and filling stops before the control is touched when a line would not survive the conversion.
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
    // SetWindowTextW reads up to a NUL, which a view need not end in.
    const std::wstring terminated(text);
    return SetWindowTextW(window, terminated.c_str()) != FALSE;
}

AnsiEncoding box_text(HWND box)
{
    return to_ansi(window_text(box));
}

BoxFill set_box_text(HWND box, std::string_view bytes)
{
    const AnsiDecoding text = from_ansi_unchanged(bytes);
    if (text.changed_line)
        return {false, text.changed_line};
    return {set_window_text(box, text.text), std::nullopt};
}

bool box_holds(HWND box, std::string_view bytes)
{
    const AnsiEncoding current = box_text(box);
    return !current.unmappable && current.bytes == bytes;
}

bool select_all_on_ctrl_a(const MSG& message)
{
    // GetKeyState is negative while a key is down. Ctrl must be held and Alt and Shift must not,
    // so AltGr, which reports Ctrl and Alt together, does not count.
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

void move_caret_to_line(HWND box, std::size_t line)
{
    const LRESULT start = SendMessageW(box, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    // A line past the end gives -1, and the caret then stays where it is.
    if (start < 0)
        return;
    SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(start), start);
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

} // namespace kelvadrin::win
