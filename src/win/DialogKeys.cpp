#include "DialogKeys.h"

#include "TextBox.h"

namespace kelvadrin::win {

bool translate_dialog_keys(HWND form, HACCEL shortcuts, MSG& message)
{
    if (shortcuts != nullptr && TranslateAcceleratorW(form, shortcuts, &message))
        return true;
    // Users select a whole script to replace it.
    if (IsChild(form, message.hwnd) && select_all_on_ctrl_a(message))
        return true;
    // A box among a dialog's controls closes its parent on Escape; this
    // window stays open and the key does nothing.
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE && IsChild(form, message.hwnd))
        return true;
    return IsDialogMessageW(form, &message) != FALSE;
}

void move_focus_on(HWND form, WPARAM which, LPARAM by_handle)
{
    const HWND next = LOWORD(by_handle) != 0 ? reinterpret_cast<HWND>(which)
                                             : GetNextDlgTabItem(form, GetFocus(), which != 0);
    if (next == nullptr)
        return;
    if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageW(next, EM_SETSEL, 0, -1);
    SetFocus(next);
}

} // namespace kelvadrin::win
