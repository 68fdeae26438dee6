// The form's map window ("Karte…"): made on the first click, fed what the
// form's rules say, its drawn area and chosen line passed back to them.
#include "Unit1.h"

#include "ErrorDisplay.h"
#include "MapWindow.h"
#include "map_placement.h"

#include <QScreen>

#include <memory>
#include <utility>

using namespace kelvadrin;

namespace {

constexpr int map_gap = 8; // pixels between the form and the map beside it

map::DesktopRect desktop_rect(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

} // namespace

// The map window is made when first shown; closing it hides it, so its size
// and place last while the form does. It keeps the program running no longer
// than the form does, and takes the form's shortcuts.
MapWindow& TForm1::map()
{
    if (!map_) {
        map_ = std::make_unique<MapWindow>();
        map_->setAttribute(Qt::WA_QuitOnClose, false);
        connect(map_.get(), &MapWindow::area_drawn, this, [this](const CornerTexts& corners) {
            guarded([&] { controller_->map()->area_drawn(corners); });
        });
        connect(map_.get(), &MapWindow::line_chosen, this,
            [this](std::size_t line) { guarded([&] { controller_->map()->line_chosen(line); }); });
        connect(map_.get(), &MapWindow::angle_dragged, this,
            [this](const std::string& angle) { guarded([&] { controller_->map()->angle_dragged(angle); }); });
        connect(map_.get(), &MapWindow::script_chosen, this, [this](std::size_t layer, std::size_t line) {
            guarded([&] {
                controller_->choose_script(layer);
                controller_->map()->line_chosen(line);
            });
        });
        add_shortcuts(*map_);
    }
    return *map_;
}

bool TForm1::map_shown()
{
    return map_ && map_->isVisible();
}

void TForm1::show_map()
{
    map();
    if (!std::exchange(map_placed_, true))
        place_map_beside();
    map_->show();
    map_->raise();
    map_->activateWindow();
}

// Before it is first shown the map has no frame yet: it gets the form's.
void TForm1::place_map_beside()
{
    const QScreen* const shown_on = screen();
    if (shown_on == nullptr)
        return;
    const QSize frame = frameGeometry().size() - size();
    const QSize outer = map_->size() + frame;
    const map::DesktopPoint at = map::place_beside(desktop_rect(frameGeometry()), outer.width(),
        outer.height(), desktop_rect(shown_on->availableGeometry()), map_gap);
    map_->move(at.x, at.y);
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

void TForm1::schedule_map_update()
{
    map_update_.start();
}

// As a click would: the corners take input.
void TForm1::tick_area()
{
    CheckBox1->setChecked(true);
}

void TForm1::bring_form_forward()
{
    raise();
    activateWindow();
}
