// The form's map window ("Karte…"): made on the first click, fed what the
// form's rules say, its drawn area and chosen line passed back to them.
#include "Unit1.h"

#include "ErrorDisplay.h"
#include "MapWindow.h"

using namespace kelvadrin;

// The map window is made when first shown; closing it hides it, so its size
// and place last while the form does.
MapWindow& TForm1::map()
{
    if (map_ == nullptr) {
        map_ = new MapWindow(this);
        connect(map_, &MapWindow::area_drawn, this, [this](const map::CornerTexts& corners) {
            guarded([&] { controller_->map()->area_drawn(corners); });
        });
        connect(map_, &MapWindow::line_chosen, this,
            [this](std::size_t line) { guarded([&] { controller_->map()->line_chosen(line); }); });
    }
    return *map_;
}

bool TForm1::map_shown()
{
    return map_ != nullptr && map_->isVisible();
}

void TForm1::show_map()
{
    map().show();
    map_->raise();
    map_->activateWindow();
}

void TForm1::set_map_script(std::string_view bytes)
{
    map().set_script(bytes);
}

void TForm1::set_map_shifted(std::string_view bytes)
{
    map().set_shifted(bytes);
}

void TForm1::fit_map()
{
    map().show_all();
}

void TForm1::set_map_separator(char separator)
{
    map().set_decimal_separator(separator);
}

void TForm1::set_map_corners(const form::Corners& corners)
{
    map().set_corners(corners);
}

void TForm1::clear_map_area()
{
    map().clear_area();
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
