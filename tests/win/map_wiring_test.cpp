// The form with its map window: "Karte…" shows the one map of the form with
// the upper box on it, an area drawn with the mouse reaches the four fields
// and ticks the area, typed corners move it, and a double-clicked object
// puts the upper box's caret on its line.
#include "FormTest.h"

#include "MapWindow.h"

#include <commctrl.h>

#include <cmath>
#include <iterator>
#include <string>

namespace kelvadrin::win::test {
namespace {

using FormMap = FormTest;

constexpr char script[] = "rem\r\nObject.absolutePosition 0/0/0\r\nObject.absolutePosition 100/0/100\r\n";

POINT on_canvas(const MapWindow& map, double x, double z)
{
    const map::ScreenPoint p = map.model().viewport().to_screen({x, z});
    return {static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))};
}

double number_in(HWND field)
{
    return std::stod(to_utf8(window_text(field)));
}

TEST_F(FormMap, ButtonShowsTheMapAndADrawnAreaReachesTheFields)
{
    ASSERT_TRUE(set_bytes(form_->Memo1, script));
    EXPECT_EQ(form_->map_window(), nullptr);
    click(form_->Button4);
    MapWindow* map = form_->map_window();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(IsWindowVisible(map->handle()));
    EXPECT_EQ(map->model().points().objects.size(), 2U);

    const auto post = [&](UINT message, WPARAM keys, POINT where) {
        PostMessageW(map->canvas(), message, keys, MAKELPARAM(where.x, where.y));
        pump();
    };
    const POINT from = on_canvas(*map, -10, -10);
    const POINT to = on_canvas(*map, 20, 20);
    post(WM_LBUTTONDOWN, MK_LBUTTON, from);
    post(WM_MOUSEMOVE, MK_LBUTTON, to);
    post(WM_LBUTTONUP, 0, to);
    EXPECT_TRUE(ticked(form_->CheckBox1));
    for (const HWND corner : {form_->Edit7, form_->Edit8, form_->Edit9, form_->Edit10})
        EXPECT_TRUE(IsWindowEnabled(corner));
    EXPECT_NEAR(number_in(form_->Edit7), -10, 1);
    EXPECT_NEAR(number_in(form_->Edit10), 20, 1);
    EXPECT_EQ(map->model().inside_count(), 1U);

    // Typed corners move the area; unticked, there is none.
    set_window_text(form_->Edit9, L"200");
    set_window_text(form_->Edit10, L"200");
    EXPECT_EQ(map->model().inside_count(), 2U);
    click(form_->CheckBox1);
    EXPECT_FALSE(map->model().area());

    // An object double-clicked: the caret on its line, in the form.
    post(WM_LBUTTONDBLCLK, MK_LBUTTON, on_canvas(*map, 100, 100));
    EXPECT_EQ(SendMessageW(form_->Memo1, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 2);
    EXPECT_EQ(GetFocus(), form_->Memo1);

    // Closed, it is hidden, and shown again as the same window.
    SendMessageW(map->handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(map->handle()));
    click(form_->Button4);
    EXPECT_EQ(form_->map_window(), map);
    EXPECT_TRUE(IsWindowVisible(map->handle()));
}

// The turn in both of the form's windows: ticking the area unticks the
// whole map, the pivot shows the area's centre greyed, the handle dragged on
// the map (Shift: steps of 15 degrees) fills "Drehung", and "Start" turns
// what the map previewed, each moved object then drawn with its heading.
TEST_F(FormMap, TheHandleDraggedOnTheMapSetsTheTurn)
{
    ASSERT_TRUE(set_bytes(form_->Memo1,
        "Object.create Hut\r\n"
        "Object.absolutePosition 10/0/0\r\n"
        "Object.rotation 0/0/0\r\n"
        "Object.create Far\r\n"
        "Object.absolutePosition 500/0/0\r\n"));
    set_offsets(L"0", L"0", L"0");
    click(form_->CheckBox2);
    click(form_->CheckBox1);
    EXPECT_TRUE(ticked(form_->CheckBox1));
    EXPECT_FALSE(ticked(form_->CheckBox2));
    set_window_text(form_->Edit7, L"0");
    set_window_text(form_->Edit8, L"-10");
    set_window_text(form_->Edit9, L"20");
    set_window_text(form_->Edit10, L"10");
    const auto placeholder = [](HWND field) {
        wchar_t text[64] = {};
        SendMessageW(field, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(text), std::size(text));
        return std::wstring(text);
    };
    EXPECT_EQ(placeholder(form_->Edit12), L"10");
    EXPECT_EQ(placeholder(form_->Edit13), L"0");
    EXPECT_EQ(text_of(form_->Edit12), L"");

    click(form_->Button4);
    MapWindow* map = form_->map_window();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->model().handle());
    const auto post = [&](UINT message, WPARAM keys, map::ScreenPoint where) {
        PostMessageW(map->canvas(), message, keys,
            MAKELPARAM(static_cast<int>(std::lround(where.x)), static_cast<int>(std::lround(where.y))));
        pump();
    };
    const map::ScreenPoint pivot = map->model().viewport().to_screen(*map->model().pivot());
    const map::ScreenPoint east{pivot.x + 40, pivot.y + 4};
    post(WM_LBUTTONDOWN, MK_LBUTTON, *map->model().handle());
    EXPECT_TRUE(map->model().turning());
    post(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, east);
    post(WM_LBUTTONUP, MK_SHIFT, east);
    EXPECT_EQ(text_of(form_->Edit11), L"90");

    set_window_text(form_->Edit12, L"0");
    click(form_->Button2);
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(bytes_of(form_->Memo2),
        "Object.create Hut\r\n"
        "Object.absolutePosition 0/0/-10\r\n"
        "Object.rotation 90/0/0\r\n"
        "Object.create Far\r\n"
        "Object.absolutePosition 500/0/0\r\n");
    ASSERT_EQ(map->model().moves().size(), 1U);
    EXPECT_TRUE(map->model().heading_tick(map->model().moves().front()));
}

// F5, Ctrl+O and Ctrl+S work while the map window has the focus, as right
// after an area is drawn; a failure there activates the form with the focus
// on the field at fault.
TEST_F(FormMap, TakesTheFormsShortcuts)
{
    click(form_->Button4);
    const MapWindow* map = form_->map_window();
    ASSERT_NE(map, nullptr);
    press(map->canvas(), VK_F5);
    EXPECT_EQ(bytes_of(form_->Memo2), "Memo1\r\n");
    // The dialogs belong to the map then; the form takes no input meanwhile.
    std::vector<bool> form_enabled;
    ScriptDialog::set_answer([&](const ScriptDialog&) -> std::optional<std::wstring> {
        form_enabled.push_back(IsWindowEnabled(form_->handle()) != FALSE);
        return std::nullopt;
    });
    press(map->canvas(), 'O', true);
    press(map->canvas(), 'S', true);
    EXPECT_EQ(form_enabled, (std::vector<bool>{false, false}));
    EXPECT_TRUE(IsWindowEnabled(form_->handle()));
    EXPECT_TRUE(errors_.empty());

    ASSERT_TRUE(set_bytes(form_->Memo1, script));
    set_window_text(form_->Edit1, L"1x");
    press(map->canvas(), VK_F5);
    EXPECT_EQ(errors_,
        std::vector<std::wstring>{L"Feld \u201EWert 1\u201C: '1x' is not a valid floating point value."});
    EXPECT_EQ(GetFocus(), form_->Edit1);
    EXPECT_EQ(GetActiveWindow(), form_->handle());
}

// The map opens beside the form where the screen has room, and no window
// owns it: the form, activated, comes in front of it.
TEST_F(FormMap, OpensBesideTheForm)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(form_->handle(), MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT& screen = monitor.rcWork;
    // Room for the map on the right of any screen.
    SetWindowPos(form_->handle(), nullptr, screen.left, screen.top, 200, 300, SWP_NOZORDER);
    pump();
    click(form_->Button4);
    const MapWindow* map = form_->map_window();
    ASSERT_NE(map, nullptr);
    RECT form{};
    RECT placed{};
    GetWindowRect(form_->handle(), &form);
    GetWindowRect(map->handle(), &placed);
    EXPECT_GE(placed.left, form.right);
    EXPECT_EQ(placed.top, form.top);
    EXPECT_LE(placed.right, screen.right);
    EXPECT_LE(placed.bottom, screen.bottom);
    EXPECT_EQ(GetWindow(map->handle(), GW_OWNER), nullptr);
}

// The map follows the upper box's edits once the user pauses.
TEST_F(FormMap, FollowsTheUpperBoxAfterAPause)
{
    click(form_->Button4);
    const MapWindow* map = form_->map_window();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->model().points().objects.empty());
    // As the user pastes it (a multi-line box tells no one of a text it is sent).
    SendMessageW(form_->Memo1, EM_SETSEL, 0, -1);
    const std::wstring pasted = from_ansi(script);
    SendMessageW(form_->Memo1, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pasted.c_str()));
    pump();
    EXPECT_TRUE(map->model().points().objects.empty());
    for (int waited = 0; waited < 2000 && map->model().points().objects.empty(); waited += 50) {
        Sleep(50);
        pump();
    }
    EXPECT_EQ(map->model().points().objects.size(), 2U);
}

} // namespace
} // namespace kelvadrin::win::test
