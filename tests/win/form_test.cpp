/*
 * Drives the program's main window with key presses, clicks and window messages, and checks what
 * Windows then reports of it: places, texts, styles, fonts, focus and scroll bars. The fixture's
 * form_ is the window under test, except in the two tests that need a show command or a failing
 * creation and so make a form themselves. Places are compared in the client coordinates of the
 * parent, so they shift as the window scrolls. Lengths stored for 96 pixels per inch are scaled by
 * the screen's resolution, or their check is left out at another one.
 */
#include "FormLayout.h"
#include "FormTest.h"
#include "Resources.h"

#include <array>
#include <iterator>
#include <system_error>

namespace kelvadrin::win::test {
namespace {

using Form = FormTest;

// GetWindowRect answers in screen coordinates, so the result is mapped to the client area of the
// control's parent, where the layout's numbers apply. A scrolled parent gives a smaller or
// negative left and top.
RECT client_bounds(HWND control)
{
    RECT bounds{};
    GetWindowRect(control, &bounds);
    // A RECT lies in memory as two POINTs, so a count of 2 converts both corners in one call.
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// A null window gives the DC of the whole screen. It comes from GetDC, so it has to go back
// through ReleaseDC.
int screen_dpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

TEST_F(Form, ControlsAsStored)
{
    // The rows below are compared with unscaled pixels. At 120 pixels per inch a left edge stored
    // as 8 would stand at 10, and the comparison would fail for no fault of the form.
    if (screen_dpi() != 96)
        GTEST_SKIP() << "the stored positions hold at 96 pixels per inch";
    // The control is a pointer to a member, looked up in the live form inside the loop. The name
    // labels a failure, and its first letter decides how strictly the right and bottom edges are
    // compared. Enabled defaults to true, so only greyed controls spell it out.
    struct Row {
        HWND TForm1::*control;
        const char* name;
        std::wstring text;
        bool visible;
        bool enabled = true;
    };
    // Shown and enabled are separate states: Label4 to Edit10 are in view but greyed until
    // CheckBox1 is ticked, while Edit4 to Edit6 are hidden yet enabled.
    const Row rows[] = {
        {&TForm1::Label1, "Label1", L"Wert 1", true},
        {&TForm1::Label2, "Label2", L"Wert 2", true},
        {&TForm1::Label3, "Label3", L"Wert 3", true},
        {&TForm1::Button1, "Button1", L"\u00D6ffnen", true},
        {&TForm1::Button2, "Button2", L"Start", true},
        {&TForm1::Edit1, "Edit1", L"Edit1", true},
        {&TForm1::Edit2, "Edit2", L"Edit2", true},
        {&TForm1::Edit3, "Edit3", L"Edit3", true},
        {&TForm1::Memo1, "Memo1", L"Memo1\r\n", true},
        {&TForm1::Edit4, "Edit4", L"Edit4", false},
        {&TForm1::Edit5, "Edit5", L"Edit5", false},
        {&TForm1::Edit6, "Edit6", L"Edit6", false},
        {&TForm1::Memo2, "Memo2", L"Memo2\r\n", true},
        {&TForm1::Button3, "Button3", L"Speichern", true},
        {&TForm1::CheckBox1, "CheckBox1", L"Nur im Bereich", true},
        {&TForm1::Label4, "Label4", L"X von", true, false},
        {&TForm1::Edit7, "Edit7", L"", true, false},
        {&TForm1::Label5, "Label5", L"Z von", true, false},
        {&TForm1::Edit8, "Edit8", L"", true, false},
        {&TForm1::Label6, "Label6", L"X bis", true, false},
        {&TForm1::Edit9, "Edit9", L"", true, false},
        {&TForm1::Label7, "Label7", L"Z bis", true, false},
        {&TForm1::Edit10, "Edit10", L"", true, false},
        {&TForm1::CheckBox2, "CheckBox2", L"Ganze Karte (Kampfgebiet und Kl\u00E4nge)", true},
        {&TForm1::Button4, "Button4", L"Karte\u2026", true},
        {&TForm1::Label8, "Label8", L"Drehung", true},
        {&TForm1::Edit11, "Edit11", L"", true},
        {&TForm1::Label9, "Label9", L"Drehpunkt X", true},
        {&TForm1::Edit12, "Edit12", L"", true},
        {&TForm1::Label10, "Label10", L"Drehpunkt Z", true},
        {&TForm1::Edit13, "Edit13", L"", true},
        {&TForm1::Button5, "Button5", L"Ordner \u00F6ffnen\u2026", true},
        {&TForm1::ListView1, "ListView1", L"", false},
        {&TForm1::Button6, "Button6", L"R\u00FCckg\u00E4ngig", true, false},
    };
    // Where the stored layout (the Qt form's, which its own test holds) puts it.
    const auto stored_bounds = [](HWND control) {
        // The control's id links the window to its stored entry. An id without an entry records a
        // failure and yields an empty rectangle, so the loop still goes on to the other rows.
        for (const ControlLayout& stored : stored_layout())
            if (stored.id == GetDlgCtrlID(control))
                return stored.bounds;
        ADD_FAILURE() << "not in the stored layout";
        return RECT{};
    };
    // The loop walks this table only, so a control added to the layout without a row here would go
    // unnoticed if the counts were not compared.
    EXPECT_EQ(stored_layout().size(), std::size(rows));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const HWND control = form_.get()->*row.control;
        const RECT bounds = client_bounds(control);
        const RECT stored = stored_bounds(control);
        EXPECT_EQ(bounds.left, stored.left);
        EXPECT_EQ(bounds.top, stored.top);
        if (row.name[0] == 'L') { // a caption grows to fit its font
            EXPECT_GE(bounds.right, stored.right);
            EXPECT_GE(bounds.bottom, stored.bottom);
        } else {
            EXPECT_EQ(bounds.right, stored.right);
            EXPECT_EQ(bounds.bottom, stored.bottom);
        }
        EXPECT_EQ(text_of(control), row.text);
        // IsWindowVisible is true only if the parents are visible as well, so the rows marked
        // visible also need the form itself to be on the screen.
        EXPECT_EQ(IsWindowVisible(control) != FALSE, row.visible);
        EXPECT_EQ(IsWindowEnabled(control) != FALSE, row.enabled);
    }
    for (const HWND check_box : {form_->CheckBox1, form_->CheckBox2})
        EXPECT_FALSE(ticked(check_box));
}

TEST_F(Form, WindowAsStored)
{
    const HWND window = form_->handle();
    EXPECT_EQ(text_of(window), L"Kelvadrin");
    RECT outer{};
    GetWindowRect(window, &outer);
    // The stored corner holds at any resolution and is checked unscaled; the size is compared only
    // at 96 pixels per inch.
    EXPECT_EQ(outer.left, 395);
    EXPECT_EQ(outer.top, 129);
    if (screen_dpi() == 96) {
        EXPECT_EQ(outer.right - outer.left, 576);
        EXPECT_EQ(outer.bottom - outer.top, 598);
    }
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. Comparing with the whole part,
    // not just with zero, makes sure that both are set.
    for (const DWORD part :
        std::array<DWORD, 5>{WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
        EXPECT_EQ(style & part, part) << std::hex << part;
    // A window class names a system colour as its index plus one, so that index 0 is not taken for
    // a missing brush.
    EXPECT_EQ(GetClassLongPtrW(window, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
    EXPECT_NE(GetClassLongPtrW(window, GCLP_HICON), 0);
}

TEST_F(Form, FontAsStored)
{
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(form_->Memo1, WM_GETFONT, 0, 0));
    // WM_GETFONT answers null for a control left with the system font; GetObjectW then returns 0
    // and the test ends before it reads an empty LOGFONTW.
    ASSERT_NE(GetObjectW(handle, sizeof font, &font), 0);
    EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
    // A negative height asks for the height of the characters without the internal leading. At 120
    // pixels per inch, 11 becomes 13.75, which MulDiv rounds to 14, so -14 is expected.
    EXPECT_EQ(font.lfHeight, -MulDiv(11, screen_dpi(), 96));
    // The handles are compared, not the fonts' properties: both controls must hold the very same
    // font object.
    EXPECT_EQ(SendMessageW(form_->Button1, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(handle));
}

// The boxes are text views of our own, with both scroll bars, which never wrap.
TEST_F(Form, BoxesScrollWithoutWrappingOrLimit)
{
    for (const HWND box : {form_->Memo1, form_->Memo2}) {
        ASSERT_NE(TextView::of(box), nullptr);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE));
        for (const DWORD part : std::array<DWORD, 2>{WS_HSCROLL, WS_VSCROLL})
            EXPECT_EQ(style & part, part) << std::hex << part;
        // The cast keeps a limit with the top bit set from counting as negative, so both
        // 0x7FFFFFFF and 0xFFFFFFFF pass.
        EXPECT_GT(static_cast<DWORD>(SendMessageW(box, EM_GETLIMITTEXT, 0, 0)), 0x7FFFFFF0u);
    }
    const std::string line(100000, 'x');
    ASSERT_TRUE(set_bytes(form_->Memo1, line + "\r\n"));
    EXPECT_EQ(bytes_of(form_->Memo1), line + "\r\n");
    // The 100000 characters are one line, and the empty text after the break is the second.
    EXPECT_EQ(view(form_->Memo1).model().lines(), 2U);
}

TEST_F(Form, FocusStartsOnButton1AndTabSkipsHiddenFields)
{
    EXPECT_EQ(GetFocus(), form_->Button1);
    // Button1 stands at both ends, so the last of the fifteen presses checks that the focus wraps
    // round. The hidden Edit4 to Edit6 and ListView1 and the greyed Edit7 to Edit10 and Button6
    // are missing because Tab has to pass them by.
    const std::array expected{form_->Button1, form_->Button2, form_->Button5, form_->Edit1, form_->Edit2,
        form_->Edit3, form_->CheckBox1, form_->CheckBox2, form_->Edit11, form_->Edit12, form_->Edit13,
        form_->Button4, form_->Memo1, form_->Memo2, form_->Button3, form_->Button1};
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
        press(expected[i], VK_TAB);
        EXPECT_EQ(GetFocus(), expected[i + 1]) << "after " << i;
    }
    // Tab went through both boxes on the way, and neither may have taken it as a character.
    EXPECT_EQ(bytes_of(form_->Memo1), "Memo1\r\n");
    EXPECT_EQ(bytes_of(form_->Memo2), "Memo2\r\n");
}

// Space ticks the box as a click does; the corners then take the focus in
// their order, and untick it, they are skipped again.
TEST_F(Form, TickingTheAreaEnablesItsCorners)
{
    // The captions are listed with their fields, as they grey and wake together; only the fields
    // appear in the focus order below.
    const std::array corners{form_->Label4, form_->Edit7, form_->Label5, form_->Edit8, form_->Label6,
        form_->Edit9, form_->Label7, form_->Edit10};
    press(form_->CheckBox1, VK_SPACE);
    EXPECT_TRUE(ticked(form_->CheckBox1));
    for (const HWND control : corners)
        EXPECT_TRUE(IsWindowEnabled(control));
    const std::array expected{form_->CheckBox1, form_->Edit7, form_->Edit8, form_->Edit9, form_->Edit10,
        form_->CheckBox2, form_->Edit11, form_->Edit12, form_->Edit13, form_->Button4, form_->Memo1};
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
        press(expected[i], VK_TAB);
        EXPECT_EQ(GetFocus(), expected[i + 1]) << "after " << i;
    }
    click(form_->CheckBox1);
    for (const HWND control : corners)
        EXPECT_FALSE(IsWindowEnabled(control));
    press(form_->CheckBox1, VK_TAB);
    EXPECT_EQ(GetFocus(), form_->CheckBox2);
    click(form_->CheckBox2); // the whole map's box touches no field
    for (const HWND control : corners)
        EXPECT_FALSE(IsWindowEnabled(control));
}

TEST_F(Form, EnterBreaksTheLineInABox)
{
    // Position 5 is just behind "Memo1" and before its break, so the new break gives two in a row
    // and leaves an empty line between them.
    SendMessageW(form_->Memo1, EM_SETSEL, 5, 5);
    press(form_->Memo1, VK_RETURN);
    EXPECT_EQ(bytes_of(form_->Memo1), "Memo1\r\n\r\n");
    EXPECT_EQ(GetFocus(), form_->Memo1);
}

// In a dialog Escape means cancel. It is tried from a box, a field and a button, since each kind
// of control may treat the key differently.
TEST_F(Form, EscapeLeavesTheWindowOpen)
{
    for (const HWND control : {form_->Memo1, form_->Edit1, form_->Button1}) {
        press(control, VK_ESCAPE);
        EXPECT_TRUE(IsWindow(form_->handle()));
    }
}

TEST_F(Form, ScrollBarsWhenSmaller)
{
    const HWND window = form_->handle();
    // Windows sets and clears these style bits as the bars come and go, so the style is read anew
    // at each call.
    const auto bars = [window] { return GetWindowLongPtrW(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL); };
    EXPECT_EQ(bars(), 0);
    SetWindowPos(window, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(bars(), WS_HSCROLL | WS_VSCROLL);
    SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
    // SB_PAGEDOWN has the same value as SB_PAGERIGHT, so this moves one page to the right.
    SendMessageW(window, WM_HSCROLL, SB_PAGEDOWN, 0);
    const RECT moved = client_bounds(form_->Memo2);
    EXPECT_LT(moved.top, 352 * screen_dpi() / 96);
    EXPECT_LT(moved.left, 8);
    // With room for everything the bars go, and the scroll position must return to zero with them.
    // Memo2 then stands at its stored 8 and 352 again, or at 10 and 440 at 120 pixels per inch.
    SetWindowPos(window, nullptr, 0, 0, 576 * 2, 598 * 2, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(bars(), 0);
    const RECT back = client_bounds(form_->Memo2);
    EXPECT_EQ(back.left, MulDiv(8, screen_dpi(), 96));
    EXPECT_EQ(back.top, MulDiv(352, screen_dpi(), 96));
    EXPECT_EQ(back.right - back.left, moved.right - moved.left);
}

// On a monitor of 144 pixels per inch the window takes the size Windows
// suggests, and the controls and the font are made for it, scrolled as far
// as before in proportion.
TEST_F(Form, ANewResolutionScalesTheControls)
{
    const HWND window = form_->handle();
    SetWindowPos(window, nullptr, 10, 20, 300, 200, SWP_NOZORDER);
    SendMessageW(window, WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessageW(window, WM_VSCROLL, SB_LINEDOWN, 0);
    // The distance scrolled is the unscrolled top less the present one. It is measured, not
    // assumed, so the test does not depend on how far a line scrolls.
    const int scrolled = MulDiv(352, screen_dpi(), 96) - client_bounds(form_->Memo2).top;
    ASSERT_GT(scrolled, 0);
    RECT suggested{10, 20, 10 + 450, 20 + 300};
    // Both words of WPARAM carry the new resolution, and LPARAM points to the suggested window
    // rectangle, here 300 by 200 enlarged by half.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.right - outer.left, 450);
    EXPECT_EQ(outer.bottom - outer.top, 300);
    const RECT button = client_bounds(form_->Button1);
    // MulDiv rounds halves up: 75 becomes 112.5 and so 113, and the height of 25 becomes 37.5 and
    // so 38.
    EXPECT_EQ(button.right - button.left, MulDiv(75, 144, 96));
    EXPECT_EQ(button.bottom - button.top, MulDiv(25, 144, 96));
    const RECT box = client_bounds(form_->Memo2);
    // The unscrolled top is 528 at the new size. Had 32 pixels been scrolled at 96 pixels per
    // inch, 48 would be now, and the box would stand at 480.
    EXPECT_EQ(box.top, MulDiv(352, 144, 96) - MulDiv(scrolled, 144, screen_dpi()));
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(form_->Edit1, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -MulDiv(11, 144, 96));
    // Scrolled to the end, the last control shows whole at the new size.
    SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client_bounds(form_->Button3).bottom, client.bottom);
}

// Made small, the window scrolls every control fully into view: the range of
// each bar counts the other one once it shows.
TEST_F(Form, ScrolledToTheEndTheLastControlShowsWhole)
{
    const HWND window = form_->handle();
    RECT outer{};
    RECT client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // The frame is what the window has beyond its client area, measured while no bar shows. Adding
    // it to a row's size gives the outer size SetWindowPos wants; bars that appear later take
    // their room from the client area.
    const SIZE frame{outer.right - outer.left - client.right, outer.bottom - outer.top - client.bottom};
    const RECT last = client_bounds(form_->Button3); // the farthest right and down
    struct Row {
        const char* name;
        SIZE client;
    };
    // The last two rows leave five pixels to spare in one direction, less than a bar's thickness.
    // The bar needed for the other direction uses them up, so both bars must show.
    const Row rows[] = {
        {"small", {300 - frame.cx, 250 - frame.cy}},
        {"narrower only", {last.right - 40, last.bottom + 5}}, // the horizontal bar calls for the other
        {"lower only", {last.right + 5, last.bottom - 40}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetWindowPos(window, nullptr, 0, 0, row.client.cx + frame.cx, row.client.cy + frame.cy,
            SWP_NOMOVE | SWP_NOZORDER);
        SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
        SendMessageW(window, WM_HSCROLL, SB_RIGHT, 0);
        // Read again only now, since the bars have made the client area smaller.
        GetClientRect(window, &client);
        const RECT shown = client_bounds(form_->Button3);
        // Equality, not just being in view, shows that the range ends exactly at the control's
        // edge, neither short of it nor beyond.
        EXPECT_EQ(shown.right, client.right);
        EXPECT_EQ(shown.bottom, client.bottom);
        EXPECT_EQ(shown.right - shown.left, last.right - last.left);
        SendMessageW(window, WM_VSCROLL, SB_TOP, 0);
        SendMessageW(window, WM_HSCROLL, SB_LEFT, 0);
        EXPECT_EQ(client_bounds(form_->Button3).top, last.top);
    }
}

TEST_F(Form, CtrlASelectsAllInTheBoxesAndFields)
{
    // Edit7 is greyed until the area is ticked, and it starts out empty.
    click(form_->CheckBox1);
    set_window_text(form_->Edit7, L"100");
    for (const HWND control :
        {form_->Memo1, form_->Memo2, form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit7}) {
        SCOPED_TRACE(testing::PrintToString(text_of(control)));
        const std::wstring text = text_of(control);
        // An empty selection in the middle, so that the full one found later can only come from
        // the key.
        SendMessageW(control, EM_SETSEL, 2, 2);
        press(control, 'A', true);
        // The start is set to a wrong value beforehand, so a control that does not answer
        // EM_GETSEL fails the test.
        DWORD start = 1;
        DWORD end = 0;
        SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, text.size());
        EXPECT_EQ(text_of(control), text); // no control character typed
    }
}

TEST(FormShow, HonoursTheShowCommand)
{
    struct Row {
        int command;
        bool maximised, minimised;
    };
    for (const Row row : {Row{SW_SHOWMAXIMIZED, true, false}, Row{SW_SHOWMINNOACTIVE, false, true}}) {
        SCOPED_TRACE(row.command);
        auto form = std::make_unique<TForm1>();
        form->show(row.command);
        EXPECT_EQ(IsZoomed(form->handle()) != FALSE, row.maximised);
        EXPECT_EQ(IsIconic(form->handle()) != FALSE, row.minimised);
        form.reset();
        MSG quit;
        // The closed form may leave WM_QUIT waiting on this thread, where it would end a later
        // message loop. With none waiting, the call returns at once.
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
}

// Stands for a system that will not make the lower box.
LRESULT CALLBACK refuse_memo2(int code, WPARAM wparam, LPARAM lparam)
{
    // The hook is called before the window gets its first message; a nonzero answer makes
    // CreateWindowExW return null.
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTW& made = *reinterpret_cast<CBT_CREATEWNDW*>(lparam)->lpcs;
        // For a child window hMenu carries the control's id, while for a top-level window it is a
        // real menu. Hence the parent is checked first.
        if (made.hwndParent != nullptr && made.hMenu == reinterpret_cast<HMENU>(INT_PTR{IDC_MEMO2})) {
            // Set last before returning, so that this is the reason found after the failed call.
            SetLastError(ERROR_NOT_ENOUGH_QUOTA);
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// The program's message names the control and the system's reason, not the
// form's window with whatever error the system was left with.
TEST(FormCreation, AControlNotMadeIsTheFailureReported)
{
    const HHOOK hook = SetWindowsHookExW(WH_CBT, refuse_memo2, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    // The error is kept and checked only after the hook is gone. An assertion that returned
    // earlier would leave the hook to spoil each form made later on this thread.
    std::optional<std::system_error> failure;
    try {
        const TForm1 form;
    } catch (const std::system_error& error) {
        failure = error;
    }
    UnhookWindowsHookEx(hook);
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code().value(), ERROR_NOT_ENOUGH_QUOTA);
    // The text of a system_error goes on with the system's own wording, which varies, so only the
    // beginning is compared.
    EXPECT_TRUE(std::string_view(failure->what()).starts_with("CreateWindowExW (control 402)"))
        << failure->what();
}

TEST_F(Form, ShortcutsRunTheButtons)
{
    press(form_->Memo1, VK_F5);
    EXPECT_EQ(bytes_of(form_->Memo2), "Memo1\r\n");
    press(form_->Memo1, 'O', true);
    press(form_->Memo2, 'S', true);
    // Exactly two questions for a file, one for each Ctrl key; F5 asked for none.
    EXPECT_EQ(asked_, (std::vector<Asked>{{L"*.con", L""}, {L"*.con", L""}}));
    EXPECT_EQ(bytes_of(form_->Memo1), "Memo1\r\n"); // no O typed
    EXPECT_TRUE(errors_.empty());
}

} // namespace
} // namespace kelvadrin::win::test
