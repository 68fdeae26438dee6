#include "FormLayout.h"

#include "Resources.h"
#include "TextBox.h"
#include "TextView.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace kelvadrin::win {
namespace {

constexpr DWORD label_style = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
constexpr DWORD button_style = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// The echo fields stay hidden; the area's fields and their labels wait,
// greyed, until the area is ticked.
constexpr DWORD field_style = WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD check_box_style = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// The boxes are text views of our own, which never wrap: a line of a box is
// a line of its text.
constexpr DWORD box_style = WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL;
// A level's list of scripts, a row each with its tick and counts; shown only
// while a level is open.
constexpr DWORD list_style = WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;

// Turns a position and size into edges: at(10, 20, 100, 30) gives right 110 and bottom 50.
constexpr RECT at(LONG left, LONG top, LONG width, LONG height)
{
    return {left, top, left + width, top + height};
}

// The stored controls in the order they are made, which is the tab order:
// the Qt form's layout (src/app/Unit1.ui), made into this table at build time.
const ControlLayout layout[] = {
#include "StoredLayout.inc"
};

} // namespace

std::span<const ControlLayout> stored_layout() noexcept
{
    return layout;
}

HWND stored_control(HWND form, std::string_view name)
{
    for (const ControlLayout& control : stored_layout()) {
        if (control.name == name)
            return GetDlgItem(form, control.id);
    }
    throw std::logic_error("the stored layout has no control " + std::string(name));
}

// The negative height asks for the characters' own height, without the internal leading that a
// positive one would include. The caller owns the font, and the controls only borrow it, so it
// must outlive their use of it.
HFONT create_stored_font(int dpi)
{
    return CreateFontW(-scaled(11, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
        L"MS Sans Serif");
}

int screen_dpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// Only ever grows the label: a text smaller than the present size leaves it alone, and the top
// left corner stays where it is.
void fit_to_text(HWND label)
{
    const std::wstring text = window_text(label);
    const HDC dc = GetDC(label);
    // A device context starts with the system font, so the label's own is selected before
    // measuring; otherwise the size would be for the wrong letters.
    const HGDIOBJ old_font
        = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE needed{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &needed);
    SelectObject(dc, old_font);
    ReleaseDC(label, dc);
    RECT bounds{};
    GetWindowRect(label, &bounds);
    const int width = std::max<int>(bounds.right - bounds.left, needed.cx);
    const int height = std::max<int>(bounds.bottom - bounds.top, needed.cy);
    SetWindowPos(label, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Throws at the first control that cannot be made; those made before it stay as children of the
// form.
SIZE create_stored_controls(HWND form, HFONT font, int dpi)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    SIZE extent{};
    for (const ControlLayout& control : stored_layout()) {
        const RECT& at = control.bounds;
        // For a child window the menu argument carries the control's id, which GetDlgItem looks up
        // later.
        const HWND made = CreateWindowExW(control.sunken ? WS_EX_CLIENTEDGE : 0, control.window_class,
            control.text, WS_CHILD | control.style, scaled(at.left, dpi), scaled(at.top, dpi),
            scaled(at.right - at.left, dpi), scaled(at.bottom - at.top, dpi), form,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), instance, nullptr);
        if (made == nullptr)
            throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                "CreateWindowExW (control " + std::to_string(control.id) + ")");
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // Hidden controls take no part in the extent, so they don't enlarge the area it describes.
        if (control.style & WS_VISIBLE)
            extent = {std::max<LONG>(extent.cx, scaled(at.right, dpi)),
                std::max<LONG>(extent.cy, scaled(at.bottom, dpi))};
    }
    return extent;
}

int window_dpi(HWND window)
{
    // Looked up, not linked: Windows 7 and 8 lack it.
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto get_dpi_for_window = user32 == nullptr
        ? nullptr
        : reinterpret_cast<GetDpiForWindowFunction>(
              reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
    // Zero stands for a missing function or a failed call, and either falls back to the screen's
    // resolution.
    const UINT dpi = get_dpi_for_window != nullptr ? get_dpi_for_window(window) : 0;
    return dpi > 0 ? static_cast<int>(dpi) : screen_dpi();
}

// Expects `scrolled` in pixels at the new resolution, as it is subtracted after scaling.
SIZE rescale_controls(HWND form, int dpi, HFONT font, POINT scrolled)
{
    SIZE extent{};
    for (const ControlLayout& control : stored_layout()) {
        const HWND made = GetDlgItem(form, control.id);
        if (made == nullptr)
            continue;
        const RECT& at = control.bounds;
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // Child positions count from the visible client corner: a control whose scaled top is 300
        // goes to 180 when the form is scrolled down by 120.
        SetWindowPos(made, nullptr, scaled(at.left, dpi) - scrolled.x, scaled(at.top, dpi) - scrolled.y,
            scaled(at.right - at.left, dpi), scaled(at.bottom - at.top, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
        // Compares the characters, not the pointers. It comes after the font and the stored size
        // are set, because the fit measures with that font and grows from that size.
        if (control.window_class == std::wstring_view(L"STATIC"))
            fit_to_text(made);
        if (control.style & WS_VISIBLE)
            extent = {std::max<LONG>(extent.cx, scaled(at.right, dpi)),
                std::max<LONG>(extent.cy, scaled(at.bottom, dpi))};
    }
    // The fonts were set without a redraw, so the whole form is repainted once here, background
    // included.
    InvalidateRect(form, nullptr, TRUE);
    return extent;
}

} // namespace kelvadrin::win
