// The Win32 map window driven by posted mouse and key messages: a drag
// reports ordered corners, typed corners set the rectangle, Escape cancels,
// a double click chooses a line.
#include "MapWindow.h"

#include "TextBox.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string_view>
#include <vector>

namespace kelvadrin::win {
namespace {

// Five objects are placed, written as x/height/z: the bunker at 0,0 and 100,0, the jeep at 0,100,
// 100,100 and 180,-40. The template's position at 50,50 is no object, so an area from -10 to 110
// both ways counts four.
constexpr std::string_view camp = "rem camp\r\n"
                                  "Object.create Buildings/Bunker_A\r\n"
                                  "Object.absolutePosition 0/5/0\r\n"
                                  "Object.absolutePosition 100/5/0\r\n"
                                  "Object.create Vehicles/Jeep\r\n"
                                  "Object.absolutePosition 0/5/100\r\n"
                                  "Object.absolutePosition 100/5/100\r\n"
                                  "Object.absolutePosition 180/5/-40\r\n"
                                  "CombatArea.addAreaPoint -50/-60\r\n"
                                  "CombatArea.addAreaPoint 200/-60\r\n"
                                  "CombatArea.addAreaPoint 200/150\r\n"
                                  "CombatArea.addAreaPoint -50/150\r\n"
                                  "ObjectTemplate.position 50/0/50\r\n";

// Each test gets a window of its own, already shown and laid out, and the two callbacks note what
// it reports. Input is posted to the canvas and then pumped, so it takes the path of real
// messages.
class MapWindowTest : public testing::Test {
protected:
    std::unique_ptr<MapWindow> map_;
    std::vector<CornerTexts> drawn_;
    std::vector<std::size_t> chosen_;

    void SetUp() override
    {
        map_ = std::make_unique<MapWindow>();
        map_->set_decimal_separator(',');
        map_->on_area_drawn = [this](const CornerTexts& corners) { drawn_.push_back(corners); };
        map_->on_line_chosen = [this](std::size_t line) { chosen_.push_back(line); };
        map_->set_script(camp);
        map_->show();
        pump();
    }

    // The window goes while the vectors its callbacks write to still exist. Left to the members'
    // destructors it would go last, as it is declared first.
    void TearDown() override { map_.reset(); }

    void pump()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // The window sees each message before it is dispatched; one it has handled itself must
            // not be delivered a second time.
            if (!map_->translate(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }

    // Where a world point is on the canvas.
    POINT at(double x, double z) const
    {
        const map::ScreenPoint p = map_->model().viewport().to_screen({x, z});
        // Adding a half before the cast rounds to the nearest pixel: 41.7 becomes 42.
        return {static_cast<LONG>(p.x + 0.5), static_cast<LONG>(p.y + 0.5)};
    }

    void post(UINT message, WPARAM keys, POINT where)
    {
        PostMessageW(map_->canvas(), message, keys, MAKELPARAM(where.x, where.y));
        pump();
    }

    void drag(POINT from, POINT to)
    {
        post(WM_LBUTTONDOWN, MK_LBUTTON, from);
        post(WM_MOUSEMOVE, MK_LBUTTON, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        post(WM_MOUSEMOVE, MK_LBUTTON, to);
        // The button is already up when this message comes, so no key flag is set.
        post(WM_LBUTTONUP, 0, to);
    }

    std::wstring inside_text() const { return window_text(map_->inside_line()); }
};

TEST_F(MapWindowTest, DragReportsOrderedCorners)
{
    // The same rectangle is drawn from either end, and both must report the lower corner first.
    const std::pair<POINT, POINT> drags[] = {{at(-10, -10), at(110, 20)}, {at(110, 20), at(-10, -10)}};
    for (const auto& [from, to] : drags) {
        drawn_.clear();
        drag(from, to);
        ASSERT_EQ(drawn_.size(), 1U);
        const map::Viewport& view = map_->model().viewport();
        // On the screen y grows downwards while z grows upwards, so the lowest z comes from the
        // largest y. The corners are worked out from the whole pixels, as these may be slightly
        // off -10 and 110.
        const map::WorldPoint low
            = view.to_world({double(std::min(from.x, to.x)), double(std::max(from.y, to.y))});
        const map::WorldPoint high
            = view.to_world({double(std::max(from.x, to.x)), double(std::min(from.y, to.y))});
        EXPECT_EQ(drawn_.front(), map::corner_texts({low.x, low.z, high.x, high.z}, ','));
        EXPECT_EQ(inside_text(), L"2 Objekte im Bereich");
    }
}

TEST_F(MapWindowTest, EscapeCancelsADrag)
{
    post(WM_LBUTTONDOWN, MK_LBUTTON, at(-10, -10));
    post(WM_MOUSEMOVE, MK_LBUTTON, at(110, 110));
    // The count already follows the pointer before the button is let go.
    EXPECT_EQ(inside_text(), L"4 Objekte im Bereich");
    PostMessageW(map_->canvas(), WM_KEYDOWN, VK_ESCAPE, 1);
    pump();
    EXPECT_FALSE(map_->model().dragging());
    // The release still arrives after Escape and must not report the cancelled drag.
    post(WM_LBUTTONUP, 0, at(110, 110));
    EXPECT_TRUE(drawn_.empty());
    EXPECT_EQ(inside_text(), L"");
}

TEST_F(MapWindowTest, TypedCornersSetTheRectangle)
{
    // An edge belongs to the area: the object at x 100 counts with a corner of exactly 100.
    map_->set_corners({"-0,5", "-0,5", "100", "50"});
    EXPECT_EQ(inside_text(), L"2 Objekte im Bereich");
    // One corner that is no number takes the whole area away, not just that side.
    map_->set_corners({"-0,5", "-0,5", "100", "1x"});
    EXPECT_FALSE(map_->model().area());
    EXPECT_EQ(inside_text(), L"");
}

TEST_F(MapWindowTest, DoubleClickChoosesAnObjectsLine)
{
    const POINT jeep = at(100, 100);
    // A few pixels beside the object still hit it, while the next double click, far from any, adds
    // nothing.
    post(WM_LBUTTONDBLCLK, MK_LBUTTON, {jeep.x + 2, jeep.y + 1});
    post(WM_LBUTTONDBLCLK, MK_LBUTTON, at(50, 25));
    // Lines are counted from 0 here but from 1 in the status line, so index 6 is "Zeile 7".
    EXPECT_EQ(chosen_, std::vector<std::size_t>{6});
    post(WM_MOUSEMOVE, 0, {jeep.x + 2, jeep.y + 1});
    EXPECT_NE(window_text(map_->status_line()).find(L"Vehicles/Jeep, Zeile 7"), std::wstring::npos);
}

TEST_F(MapWindowTest, WheelZoomsAboutThePointerAndHomeShowsAll)
{
    const double fitted = map_->model().viewport().scale();
    const POINT pointer = at(100, 0);
    const map::WorldPoint held = map_->model().viewport().to_world({double(pointer.x), double(pointer.y)});
    POINT screen = pointer;
    // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages posted here.
    ClientToScreen(map_->canvas(), &screen);
    PostMessageW(
        map_->canvas(), WM_MOUSEWHEEL, MAKEWPARAM(0, 2 * WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    pump();
    // Each notch enlarges by 1.25, and two of them by 1.5625.
    EXPECT_DOUBLE_EQ(map_->model().viewport().scale(), fitted * 1.5625);
    const map::ScreenPoint now = map_->model().viewport().to_screen(held);
    EXPECT_NEAR(now.x, pointer.x, 1e-6);
    EXPECT_NEAR(now.y, pointer.y, 1e-6);
    PostMessageW(map_->canvas(), WM_KEYDOWN, VK_HOME, 1);
    pump();
    EXPECT_DOUBLE_EQ(map_->model().viewport().scale(), fitted);
}

} // namespace
} // namespace kelvadrin::win
