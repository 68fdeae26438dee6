#include "MapFeed.h"

#include "StartPlan.h"

#include <array>
#include <optional>
#include <string>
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
    // Comes after the lower box is filled: that fill reports lower_box_edited(), which would take
    // the flag away again.
    has_moves_ = true;
    shifted_stale_ = true;
    if (map_.map_shown()) {
        map_.set_map_shifted(shifted);
        shifted_stale_ = false;
    }
}

void MapFeed::lower_box_edited()
{
    // Cleared before feed_shifted(), which then sends an empty text. Further edits find it false
    // and cost nothing.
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

void MapFeed::angle_dragged(std::string_view angle)
{
    form_.set_field_text(Field::turn_angle, angle);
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

// The area counts only while ticked, and each field only as far as it is
// 8-bit text. The turn and the offsets are read as "Start" reads them.
void MapFeed::feed_area()
{
    const char separator = form_.decimal_separator();
    map_.set_map_decimal_separator(separator);
    const std::optional<CornerTexts> corners
        = form_.area_ticked() ? mapped_texts(form_, corner_fields) : std::nullopt;
    if (corners)
        map_.set_map_corners(*corners);
    else
        map_.clear_map_area();
    map_.set_map_offsets(mapped_texts(form_, offset_fields));
    const auto angle = mapped_texts(form_, std::array{Field::turn_angle});
    const std::optional<PivotTexts> typed = mapped_texts(form_, pivot_fields);
    std::optional<TurnTexts> turn;
    if (angle && typed)
        turn = TurnTexts{left_empty((*angle)[0]) ? std::string() : (*angle)[0],
            read_pivot(*typed, corners, separator).pivot};
    map_.set_map_turn(turn);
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
