// What the form's rules need of the map window ("Karte") and of the form
// around it: the map is fed the boxes' texts and the typed area, and gives
// back a drawn area and a chosen line. Each window implements it beside
// FormView; the rules (MapFeed) decide what the map is given and when.
#pragma once

#include "map_layers.h"
#include "plan_input.h"
#include "turn.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvadrin::form {

class MapWindowView {
public:
    virtual ~MapWindowView() = default;

    // Whether the map window is on the screen (shown, not hidden or closed).
    [[nodiscard]] virtual bool map_shown() = 0;
    // Shows the one map window of the form, where it was last, in front.
    virtual void show_map() = 0;
    // The upper box's text; the lower box's after "Start" (empty: no moves).
    virtual void set_map_script(std::string_view bytes) = 0;
    virtual void set_map_shifted(std::string_view bytes) = 0;
    // The view shows everything, as "Alles zeigen" does.
    virtual void fit_map() = 0;
    virtual void set_map_decimal_separator(char separator) = 0;
    // "X von", "Z von", "X bis", "Z bis", as the fields hold them (8-bit).
    virtual void set_map_corners(const CornerTexts& corners) = 0;
    virtual void clear_map_area() = 0;
    // The turn as "Start" would read it (its pivot absent: the area's
    // centre; an empty angle: the handle at 0, nothing turned) and the
    // offsets; nothing where a field holds what 8-bit text lacks.
    virtual void set_map_turn(const std::optional<TurnTexts>& turn) = 0;
    virtual void set_map_offsets(const std::optional<OffsetTexts>& offsets) = 0;
    // The upper box changed: the window calls MapFeed::update a little later,
    // once, however many changes came in between.
    virtual void schedule_map_update() = 0;

    // A level's scripts as the map's layers, `chosen` the one whose text
    // set_map_script gives; none: a single script.
    virtual void set_map_layers(std::vector<map::Layer> /*layers*/, std::optional<std::size_t> /*chosen*/) { }

    // Ticks "Nur im Bereich" as a click on it would, its fields taking input.
    virtual void tick_area() = 0;
    // The form in front of the map, active.
    virtual void bring_form_forward() = 0;
};

} // namespace kelvadrin::form
