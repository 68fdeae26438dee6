// The form's map window ("Karte…"): made on the first click, fed what the
// form's rules say, its drawn area and chosen line passed back to them.
#include "Unit1.h"

#include "FormLayout.h"
#include "Resources.h"
#include "map_placement.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

using namespace kelvadrin;
using namespace kelvadrin::win;

namespace {

constexpr int map_gap = 8; // pixels between the form and the map beside it, at 96 pixels per inch

map::DesktopRect desktop_rect(const RECT& rect)
{
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace

// The map window is made when first shown, for the form's resolution;
// closing it hides it, so its size and place last while the form does.
MapWindow& TForm1::map()
{
    if (!map_) {
        map_ = std::make_unique<MapWindow>(window_);
        map_->on_area_drawn = [this](const CornerTexts& corners) {
            guarded_call([&] { controller_.map()->area_drawn(corners); });
        };
        map_->on_line_chosen
            = [this](std::size_t line) { guarded_call([&] { controller_.map()->line_chosen(line); }); };
        map_->on_angle_dragged = [this](const std::string& angle) {
            guarded_call([&] { controller_.map()->angle_dragged(angle); });
        };
        map_->on_script_chosen = [this](std::size_t layer, std::size_t line) {
            guarded_call([&] {
                controller_.choose_script(layer);
                controller_.map()->line_chosen(line);
            });
        };
    }
    return *map_;
}

bool TForm1::map_shown()
{
    return map_ && IsWindowVisible(map_->handle());
}

void TForm1::show_map()
{
    map();
    if (!std::exchange(map_placed_, true))
        place_map_beside();
    map_->show();
}

void TForm1::place_map_beside()
{
    RECT form{};
    RECT outer{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetWindowRect(window_, &form) || !GetWindowRect(map_->handle(), &outer)
        || !GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const map::DesktopPoint at = map::place_beside(desktop_rect(form), outer.right - outer.left,
        outer.bottom - outer.top, desktop_rect(monitor.rcWork), scaled(map_gap, dpi_));
    SetWindowPos(map_->handle(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::set_map_script(std::string_view bytes)
{
    map().set_script(bytes);
}

void TForm1::set_map_shifted(std::string_view bytes)
{
    map().set_shifted(bytes);
}

void TForm1::set_map_layers(std::vector<map::Layer> layers, std::optional<std::size_t> chosen)
{
    map().set_layers(std::move(layers), chosen);
}

void TForm1::fit_map()
{
    map().show_all();
}

void TForm1::set_map_decimal_separator(char separator)
{
    map().set_decimal_separator(separator);
}

void TForm1::set_map_corners(const CornerTexts& corners)
{
    map().set_corners(corners);
}

void TForm1::clear_map_area()
{
    map().clear_area();
}

void TForm1::set_map_turn(const std::optional<TurnTexts>& turn)
{
    map().set_turn(turn);
}

void TForm1::set_map_offsets(const std::optional<OffsetTexts>& offsets)
{
    map().set_offsets(offsets);
}

// A timer of the same id replaces the one running: the last edit counts.
void TForm1::schedule_map_update()
{
    SetTimer(window_, map_update_timer, map_update_delay, nullptr);
}

void TForm1::on_map_timer()
{
    KillTimer(window_, map_update_timer);
    controller_.map()->update();
}

// As a click would: the box ticked, its corners taking input. The button
// tells no one of a tick it is sent, so the corners are enabled here.
void TForm1::tick_area()
{
    SendMessageW(CheckBox1, BM_SETCHECK, BST_CHECKED, 0);
    on_area_ticked();
    controller_.option_changed(form::Option::area);
}

void TForm1::bring_form_forward()
{
    if (IsIconic(window_))
        ShowWindow(window_, SW_RESTORE);
    SetForegroundWindow(window_);
}

// What the map follows: the upper box, the ticks and the fields "Start"
// reads; so do the pivot's greyed centre and the ticks' exclusion.
void TForm1::on_map_command(int id, int notification)
{
    switch (id) {
    case IDC_BUTTON4:
        Button4Click();
        break;
    case IDC_CHECKBOX1:
        on_area_ticked();
        controller_.option_changed(form::Option::area);
        break;
    case IDC_CHECKBOX2:
        controller_.option_changed(form::Option::whole_map);
        break;
    case IDC_MEMO1:
        if (notification == EN_CHANGE)
            controller_.map()->upper_box_changed();
        break;
    default:
        if (notification != EN_CHANGE)
            break;
        if (const std::optional<Field> changed = field_of_control(id);
            changed && std::ranges::find(form::input_fields, *changed) != form::input_fields.end())
            controller_.inputs_changed();
        break;
    }
}
