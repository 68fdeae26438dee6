// The form's stored layout: where each control stands, at 96 pixels per inch.
// Controls are known by their ids (Resources.h); the form finds its members'
// controls by them.
#pragma once

// The form's title (8-bit, the working text it starts with), the place of
// its window and its outer size: stored_title, stored_position and
// stored_outer_size, from the stored layout.
#include "StoredForm.h"

#include <windows.h>

#include <span>
#include <string_view>

namespace kelvadrin::win {

struct ControlLayout {
    int id;
    std::string_view name; // as the stored layout and the fields' rows name it: "Edit1"
    const wchar_t* window_class;
    const wchar_t* text;
    RECT bounds; // left, top, right, bottom in the client area
    DWORD style;
    bool sunken; // the 3-D border of edit fields
};

// In the order the controls are made, which is the tab order.
[[nodiscard]] std::span<const ControlLayout> stored_layout() noexcept;

// The control of the stored layout on `form` that has the name; throws
// std::logic_error where the layout has none.
[[nodiscard]] HWND stored_control(HWND form, std::string_view name);

// The stored font: "MS Sans Serif", 8 points, made for the screen's resolution.
[[nodiscard]] HFONT create_stored_font(int dpi);

// Pixels at 96 per inch made into pixels at `dpi`.
[[nodiscard]] inline int scaled(int pixels, int dpi) noexcept
{
    return MulDiv(pixels, dpi, 96);
}

[[nodiscard]] int screen_dpi();

// Makes the stored controls as children of `form`, in the font, scaled for
// `dpi`; gives the area the visible ones cover. Throws std::system_error for
// a control the system does not make.
SIZE create_stored_controls(HWND form, HFONT font, int dpi);

// Widens a label whose text the font makes wider than its stored size.
void fit_to_text(HWND label);

// The resolution of the monitor `window` stands on (GetDpiForWindow, Windows 10
// 1607 and later); the screen's where Windows cannot say.
[[nodiscard]] int window_dpi(HWND window);

// For WM_DPICHANGED, once the window has its new size: every control of the
// stored layout on `form` placed and sized for `dpi`, less `scrolled` (the
// scroll position in pixels at the new resolution), given `font` (made by
// create_stored_font for `dpi`; the caller deletes the old one after this),
// and each label fitted to its text again. Returns the area the visible
// controls cover, for the scroll bars.
SIZE rescale_controls(HWND form, int dpi, HFONT font, POINT scrolled);

} // namespace kelvadrin::win
