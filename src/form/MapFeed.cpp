#include "MapFeed.h"

#include "LevelMap.h"

#include <utility>

namespace kelvadrin::form {

MapFeed::MapFeed(FormView& form, MapWindowView& map)
    : form_(form)
    , map_(map)
{
}

void MapFeed::show()
{
    // Fed before it is shown, so its first picture is already the right one.
    if (layers_stale_)
        feed_layers();
    if (script_stale_)
        feed_script();
    if (shifted_stale_)
        feed_shifted();
    feed_area();
    map_.show_map();
}

void MapFeed::upper_box_changed()
{
    script_stale_ = true;
    if (map_.map_shown())
        map_.schedule_map_update();
}

void MapFeed::update()
{
    if (script_stale_ && map_.map_shown())
        feed_script();
}

void MapFeed::script_opened()
{
    script_stale_ = true;
    fit_due_ = true;
    if (map_.map_shown())
        feed_script();
}

void MapFeed::shifted(std::string_view shifted)
{
    has_moves_ = true;
    shifted_stale_ = true;
    if (map_.map_shown()) {
        map_.set_map_shifted(shifted);
        shifted_stale_ = false;
    }
}

void MapFeed::lower_box_edited()
{
    const bool had_moves = std::exchange(has_moves_, false);
    if (!had_moves)
        return;
    shifted_stale_ = true;
    if (map_.map_shown())
        feed_shifted();
}

void MapFeed::area_changed()
{
    if (!filling_fields_ && map_.map_shown())
        feed_area();
}

void MapFeed::area_drawn(const CornerTexts& corners)
{
    filling_fields_ = true;
    for (std::size_t i = 0; i < corners.size(); ++i)
        form_.set_field_text(corner_fields[i], corners[i]);
    if (!form_.area_ticked())
        map_.tick_area();
    filling_fields_ = false;
}

void MapFeed::line_chosen(std::size_t line)
{
    map_.bring_form_forward();
    form_.put_caret_on_line(line);
}

void MapFeed::feed_script()
{
    map_.set_map_script(form_.box_bytes(Box::upper));
    script_stale_ = false;
    if (std::exchange(fit_due_, false))
        map_.fit_map();
}

void MapFeed::feed_shifted()
{
    map_.set_map_shifted(has_moves_ ? form_.box_bytes(Box::lower) : std::string_view());
    shifted_stale_ = false;
}

// The area counts only while ticked, and only as far as the fields are 8-bit text.
void MapFeed::feed_area()
{
    map_.set_map_decimal_separator(form_.decimal_separator());
    if (!form_.area_ticked()) {
        map_.clear_map_area();
        return;
    }
    CornerTexts corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        ControlText text = form_.field_text(corner_fields[i]);
        if (text.unmappable) {
            map_.clear_map_area();
            return;
        }
        corners[i] = std::move(text.bytes);
    }
    map_.set_map_corners(corners);
}

void MapFeed::level_changed(const Level* level, std::optional<std::size_t> chosen)
{
    level_ = level;
    chosen_ = chosen;
    layers_stale_ = true;
    if (map_.map_shown())
        feed_layers();
}

// Each script's points are read anew: a level's are few enough, and the
// map follows what the level holds, not what it held.
void MapFeed::feed_layers()
{
    map_.set_map_layers(level_ != nullptr ? level_layers(*level_) : std::vector<map::Layer>(), chosen_);
    layers_stale_ = false;
    // The chosen script is the map's own: drawn from the upper box at once,
    // not once the user pauses, or it would be missing meanwhile.
    if (script_stale_)
        feed_script();
}

} // namespace kelvadrin::form
