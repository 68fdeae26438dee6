#include "FormLayout.h"

#include "Resources.h"
#include "TextBox.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>

namespace kelvadrin::win {
namespace {

constexpr DWORD label_style = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
constexpr DWORD button_style = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD field_style = WS_TABSTOP | ES_AUTOHSCROLL; // the echo fields stay hidden
// The area's fields and their labels wait, greyed, until the area is ticked.
constexpr DWORD area_field_style = field_style | WS_VISIBLE | WS_DISABLED;
constexpr DWORD check_box_style = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// No wrapping: a line of a box is a line of its text.
constexpr DWORD box_style = WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN
    | ES_AUTOHSCROLL | ES_AUTOVSCROLL;

constexpr RECT at(LONG left, LONG top, LONG width, LONG height)
{
    return {left, top, left + width, top + height};
}

// The stored controls in their stored order, with the area's, the whole
// map's and "Karte…" after Edit3 in the tab order.
const ControlLayout layout[] = {
    {IDC_LABEL1, L"STATIC", L"Wert 1", at(8, 40, 32, 13), label_style, false},
    {IDC_LABEL2, L"STATIC", L"Wert 2", at(8, 80, 32, 13), label_style, false},
    {IDC_LABEL3, L"STATIC", L"Wert 3", at(8, 120, 32, 13), label_style, false},
    {IDC_BUTTON1, L"BUTTON", L"\u00D6ffnen", at(8, 8, 75, 25), button_style, false},
    {IDC_BUTTON2, L"BUTTON", L"Start", at(88, 8, 75, 25), button_style, false},
    {IDC_EDIT1, L"EDIT", L"Edit1", at(8, 56, 121, 21), field_style | WS_VISIBLE, true},
    {IDC_EDIT2, L"EDIT", L"Edit2", at(8, 96, 121, 21), field_style | WS_VISIBLE, true},
    {IDC_EDIT3, L"EDIT", L"Edit3", at(8, 136, 121, 21), field_style | WS_VISIBLE, true},
    {IDC_CHECKBOX1, L"BUTTON", L"Nur im Bereich", at(144, 40, 120, 17), check_box_style, false},
    {IDC_LABEL4, L"STATIC", L"X von", at(144, 62, 40, 13), label_style | WS_DISABLED, false},
    {IDC_EDIT7, L"EDIT", L"", at(188, 58, 80, 21), area_field_style, true},
    {IDC_LABEL5, L"STATIC", L"Z von", at(276, 62, 40, 13), label_style | WS_DISABLED, false},
    {IDC_EDIT8, L"EDIT", L"", at(320, 58, 80, 21), area_field_style, true},
    {IDC_LABEL6, L"STATIC", L"X bis", at(144, 90, 40, 13), label_style | WS_DISABLED, false},
    {IDC_EDIT9, L"EDIT", L"", at(188, 86, 80, 21), area_field_style, true},
    {IDC_LABEL7, L"STATIC", L"Z bis", at(276, 90, 40, 13), label_style | WS_DISABLED, false},
    {IDC_EDIT10, L"EDIT", L"", at(320, 86, 80, 21), area_field_style, true},
    {IDC_CHECKBOX2, L"BUTTON", L"Ganze Karte (Kampfgebiet und Kl\u00E4nge)", at(144, 120, 260, 17),
        check_box_style, false},
    {IDC_BUTTON4, L"BUTTON", L"Karte\u2026", at(320, 36, 80, 21), button_style, false},
    {IDC_MEMO1, L"EDIT", L"Memo1\r\n", at(8, 168, 553, 177), box_style, true},
    {IDC_EDIT4, L"EDIT", L"Edit4", at(432, 112, 121, 21), field_style, true},
    {IDC_EDIT5, L"EDIT", L"Edit5", at(432, 88, 121, 21), field_style, true},
    {IDC_EDIT6, L"EDIT", L"Edit6", at(432, 136, 121, 21), field_style, true},
    {IDC_MEMO2, L"EDIT", L"Memo2\r\n", at(8, 352, 553, 177), box_style, true},
    {IDC_BUTTON3, L"BUTTON", L"Speichern", at(488, 536, 75, 25), button_style, false},
};

} // namespace

std::span<const ControlLayout> stored_layout() noexcept
{
    return layout;
}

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

void fit_to_text(HWND label)
{
    const std::wstring text = window_text(label);
    const HDC dc = GetDC(label);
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

SIZE create_stored_controls(HWND form, HFONT font, int dpi)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    SIZE extent{};
    for (const ControlLayout& control : stored_layout()) {
        const RECT& at = control.bounds;
        const HWND made = CreateWindowExW(control.sunken ? WS_EX_CLIENTEDGE : 0, control.window_class,
            control.text, WS_CHILD | control.style, scaled(at.left, dpi), scaled(at.top, dpi),
            scaled(at.right - at.left, dpi), scaled(at.bottom - at.top, dpi), form,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), instance, nullptr);
        if (made == nullptr)
            throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                "CreateWindowExW (control " + std::to_string(control.id) + ")");
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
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
    const UINT dpi = get_dpi_for_window != nullptr ? get_dpi_for_window(window) : 0;
    return dpi > 0 ? static_cast<int>(dpi) : screen_dpi();
}

SIZE rescale_controls(HWND form, int dpi, HFONT font, POINT scrolled)
{
    SIZE extent{};
    for (const ControlLayout& control : stored_layout()) {
        const HWND made = GetDlgItem(form, control.id);
        if (made == nullptr)
            continue;
        const RECT& at = control.bounds;
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SetWindowPos(made, nullptr, scaled(at.left, dpi) - scrolled.x, scaled(at.top, dpi) - scrolled.y,
            scaled(at.right - at.left, dpi), scaled(at.bottom - at.top, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
        if (control.window_class == std::wstring_view(L"STATIC"))
            fit_to_text(made);
        if (control.style & WS_VISIBLE)
            extent = {std::max<LONG>(extent.cx, scaled(at.right, dpi)),
                std::max<LONG>(extent.cy, scaled(at.bottom, dpi))};
    }
    InvalidateRect(form, nullptr, TRUE);
    return extent;
}

} // namespace kelvadrin::win
