// Painting the map window's canvas: the frame is drawn off screen into a
// 32-bit bitmap (the dots and lines set straight into its pixels, the area
// and text with GDI) and copied to the screen at once, so the map never
// flickers. While the map is dragged, the last frame moves with it and a new
// one is drawn once the pointer rests or lets go: a frame of many points
// costs more than a move of the mouse leaves time for.
#include "MapWindow.h"

#include "AnsiText.h"
#include "map_frame.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace kelvadrin::win {
namespace {

constexpr COLORREF background_rgb = RGB(0xFA, 0xFA, 0xF5); // map::colours::background, for GDI
constexpr COLORREF area_colour = RGB(224, 128, 0);
constexpr COLORREF area_fill_colour = RGB(249, 236, 218);
// Pixels the area's rectangle may reach beyond the canvas: its border there is out of sight.
constexpr double area_slack = 4;

// A pen selected into a device context for as long as it lives.
class SelectedPen {
public:
    SelectedPen(HDC dc, int style, int width, COLORREF colour)
        : dc_(dc)
        , pen_(CreatePen(style, width, colour))
        , old_(SelectObject(dc, pen_))
    {
    }
    ~SelectedPen()
    {
        SelectObject(dc_, old_);
        DeleteObject(pen_);
    }
    SelectedPen(const SelectedPen&) = delete;
    SelectedPen& operator=(const SelectedPen&) = delete;

private:
    HDC dc_;
    HPEN pen_;
    HGDIOBJ old_;
};

} // namespace

map::PixelBuffer MapWindow::pixels() const noexcept
{
    return {static_cast<std::uint32_t*>(frame_bits_), frame_size_.cx, frame_size_.cy, frame_size_.cx};
}

void MapWindow::paint()
{
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(canvas_, &paint);
    RECT client{};
    GetClientRect(canvas_, &client);
    if (frame_size_.cx != client.right || frame_size_.cy != client.bottom) {
        if (frame_dc_ == nullptr) {
            frame_dc_ = CreateCompatibleDC(dc);
            old_bitmap_ = GetCurrentObject(frame_dc_, OBJ_BITMAP);
        }
        // Top-down (a negative height), so rows run as the screen's do.
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), std::max<LONG>(client.right, 1),
            -std::max<LONG>(client.bottom, 1), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        const HBITMAP made = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &frame_bits_, nullptr, 0);
        SelectObject(frame_dc_, made);
        if (frame_ != nullptr)
            DeleteObject(frame_);
        frame_ = made;
        frame_size_ = {std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1)};
    }
    std::optional<map::ScreenPoint> offset;
    if (!std::exchange(whole_frame_, false) && drawn_ && model_.panning())
        offset = model_.viewport().offset_from(drawn_viewport_);
    if (offset) {
        paint_moved_frame(dc, client,
            {static_cast<LONG>(std::lround(offset->x)), static_cast<LONG>(std::lround(offset->y))});
        SetTimer(canvas_, settle_timer, settle_time, nullptr);
    } else if (frame_ != nullptr && frame_bits_ != nullptr) {
        draw_frame(frame_dc_, client);
        drawn_viewport_ = model_.viewport();
        drawn_ = true;
        BitBlt(dc, 0, 0, client.right, client.bottom, frame_dc_, 0, 0, SRCCOPY);
    }
    EndPaint(canvas_, &paint);
}

// The last frame at `offset`, the strips it leaves bare in the background's colour.
void MapWindow::paint_moved_frame(HDC dc, const RECT& client, POINT offset)
{
    BitBlt(dc, offset.x, offset.y, frame_size_.cx, frame_size_.cy, frame_dc_, 0, 0, SRCCOPY);
    const HBRUSH brush = CreateSolidBrush(background_rgb);
    const RECT moved{offset.x, offset.y, offset.x + frame_size_.cx, offset.y + frame_size_.cy};
    const RECT bare[] = {{0, 0, client.right, moved.top}, {0, moved.bottom, client.right, client.bottom},
        {0, moved.top, moved.left, moved.bottom}, {moved.right, moved.top, client.right, moved.bottom}};
    for (const RECT& strip : bare)
        if (strip.right > strip.left && strip.bottom > strip.top)
            FillRect(dc, &strip, brush);
    DeleteObject(brush);
}

void MapWindow::draw_frame(HDC dc, const RECT& size)
{
    std::fill_n(pixels().bits,
        static_cast<std::size_t>(frame_size_.cx) * static_cast<std::size_t>(frame_size_.cy),
        map::colours::background);
    draw_area(dc, true);
    GdiFlush(); // GDI's drawing is done before the pixels are set
    map::plot_layers(pixels(), model_.layers(), model_.viewport(), model_.area(), merger_);
    if (model_.layers().chosen_shown())
        map::plot_points(pixels(), model_, merger_);
    draw_area(dc, false);
    draw_scale_bar(dc, size);
    GdiFlush();
}

// The area's fill below the dots, or its border above them: dashed while it
// is drawn.
void MapWindow::draw_area(HDC dc, bool fill)
{
    const std::optional<map::Area>& area = model_.area();
    if (!area)
        return;
    const map::ScreenRect on_screen = model_.viewport().to_screen(map::bounds_of(*area), area_slack);
    RECT rect{static_cast<LONG>(std::floor(on_screen.left)), static_cast<LONG>(std::floor(on_screen.top)),
        static_cast<LONG>(std::floor(on_screen.right)) + 1,
        static_cast<LONG>(std::floor(on_screen.bottom)) + 1};
    if (fill) {
        const HBRUSH brush = CreateSolidBrush(area_fill_colour);
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
        return;
    }
    const SelectedPen pen(dc, model_.dragging() ? PS_DASH : PS_SOLID, 1, area_colour);
    const HGDIOBJ old_brush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    SelectObject(dc, old_brush);
}

void MapWindow::draw_scale_bar(HDC dc, const RECT& size)
{
    const map::ScaleBar bar = model_.scale_bar(size.right / 4.0);
    const int left = 12;
    const int right = left + static_cast<int>(bar.pixels);
    const int y = size.bottom - 14;
    {
        const SelectedPen pen(dc, PS_SOLID, 2, RGB(0, 0, 0));
        MoveToEx(dc, left, y, nullptr);
        LineTo(dc, right, y);
        MoveToEx(dc, left, y - 4, nullptr);
        LineTo(dc, left, y + 5);
        MoveToEx(dc, right, y - 4, nullptr);
        LineTo(dc, right, y + 5);
    }
    const HGDIOBJ old_font = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    const std::wstring text = from_ansi(model_.scale_text(bar));
    SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    TextOutW(dc, right + 6, y + 4, text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, old_font);
}

} // namespace kelvadrin::win
