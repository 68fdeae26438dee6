#include "FormLayout.h"

#include "Resources.h"
#include "TextBox.h"

#include <algorithm>
#include <string>

namespace kelvadrin::win {
namespace {

constexpr DWORD label_style = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
constexpr DWORD button_style = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD field_style = WS_TABSTOP | ES_AUTOHSCROLL; // the echo fields stay hidden
// No wrapping: a line of a box is a line of its text.
constexpr DWORD box_style = WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN
    | ES_AUTOHSCROLL | ES_AUTOVSCROLL;

constexpr RECT at(LONG left, LONG top, LONG width, LONG height)
{
    return {left, top, left + width, top + height};
}

const ControlLayout layout[] = {
    {&TForm1::Label1, L"STATIC", L"Wert 1", at(8, 40, 32, 13), label_style, false, 201},
    {&TForm1::Label2, L"STATIC", L"Wert 2", at(8, 80, 32, 13), label_style, false, 202},
    {&TForm1::Label3, L"STATIC", L"Wert 3", at(8, 120, 32, 13), label_style, false, 203},
    {&TForm1::Button1, L"BUTTON", L"\u00D6ffnen", at(8, 8, 75, 25), button_style, false, IDC_BUTTON1},
    {&TForm1::Button2, L"BUTTON", L"Start", at(88, 8, 75, 25), button_style, false, IDC_BUTTON2},
    {&TForm1::Edit1, L"EDIT", L"Edit1", at(8, 56, 121, 21), field_style | WS_VISIBLE, true, 301},
    {&TForm1::Edit2, L"EDIT", L"Edit2", at(8, 96, 121, 21), field_style | WS_VISIBLE, true, 302},
    {&TForm1::Edit3, L"EDIT", L"Edit3", at(8, 136, 121, 21), field_style | WS_VISIBLE, true, 303},
    {&TForm1::Memo1, L"EDIT", L"Memo1\r\n", at(8, 168, 553, 177), box_style, true, 401},
    {&TForm1::Edit4, L"EDIT", L"Edit4", at(432, 112, 121, 21), field_style, true, 304},
    {&TForm1::Edit5, L"EDIT", L"Edit5", at(432, 88, 121, 21), field_style, true, 305},
    {&TForm1::Edit6, L"EDIT", L"Edit6", at(432, 136, 121, 21), field_style, true, 306},
    {&TForm1::Memo2, L"EDIT", L"Memo2\r\n", at(8, 352, 553, 177), box_style, true, 402},
    {&TForm1::Button3, L"BUTTON", L"Speichern", at(488, 536, 75, 25), button_style, false, IDC_BUTTON3},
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

} // namespace kelvadrin::win
