// What the map window is given and when, and what a drawn area or a chosen
// object does to the form: the rules of "Karte…" for both windows. The upper
// box's text goes to the map only while the map is shown (a script's points
// cost a walk through it), the edits of a while at once; what the map missed
// while hidden it gets when shown.
#pragma once

#include "FormView.h"
#include "Level.h"
#include "MapWindowView.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace kelvadrin::form {

class MapFeed {
public:
    // Both views outlive the feed.
    MapFeed(FormView& form, MapWindowView& map);

    // "Karte…": the map, up to date, in front.
    void show();
    // The upper box changed (the user's edit, or a fill): the map gets it at
    // the next update.
    void upper_box_changed();
    // The scheduled update after changes of the upper box.
    void update();
    // A script was opened into the upper box: the map shows all of it, however
    // the user had moved the view.
    void script_opened();
    // "Start" succeeded: the lower box holds `shifted`, the moves to draw.
    void shifted(std::string_view shifted);
    // The lower box's text changed, by the user or by "Start": its moves are gone.
    void lower_box_edited();
    // "Nur im Bereich", or a field "Start" reads (a corner, an offset, the
    // turn) changed: the map previews what "Start" would do.
    void area_changed();

    // The user drew an area on the map: the fields take its corners and the
    // area is ticked.
    void area_drawn(const CornerTexts& corners);
    // The user double-clicked an object: the upper box's caret on its line.
    void line_chosen(std::size_t line);
    // The user dragged the turn's handle to the angle ("37,5"): "Drehung" takes it.
    void angle_dragged(std::string_view angle);

    // A level was opened, moved, ticked, saved, put back or a script of it
    // chosen: its layers anew; none: it was left. The level outlives the
    // feed's use of it, until the next call.
    void level_changed(const Level* level, std::optional<std::size_t> chosen);

private:
    void feed_layers();
    void feed_script();
    void feed_shifted();
    void feed_area();

    FormView& form_;
    MapWindowView& map_;
    bool script_stale_ = true;
    bool fit_due_ = false; // the view shows everything once the script is fed
    bool shifted_stale_ = true;
    bool has_moves_ = false; // the lower box holds a finished "Start" unedited
    bool filling_fields_ = false; // the fields take a drawn area, which the map has
    const Level* level_ = nullptr;
    std::optional<std::size_t> chosen_;
    bool layers_stale_ = false;
};

} // namespace kelvadrin::form
