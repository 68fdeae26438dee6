// What the map window shows and how it answers the mouse, free of any
// toolkit: the points of the upper box, the moves of the lower one, the view,
// the area drawn or typed. The windows paint what it says and pass it their
// events.
#pragma once

#include "map_area.h"
#include "map_points.h"
#include "map_viewport.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvadrin::map {

enum class MouseButton { left, right, middle };

class MapModel {
public:
    static constexpr double margin = 20; // pixels clear of the edges when all is shown
    static constexpr double pick_radius = 8; // pixels from an object that still point at it
    static constexpr double wheel_step = 1.25; // the zoom of one notch of the wheel
    static constexpr double click_slack = 3; // pixels a press may move and still be a click

    // The decimal point of the corner texts, given and taken.
    void set_decimal_separator(char separator);
    [[nodiscard]] char decimal_separator() const noexcept { return separator_; }

    // The upper box's text and the lower box's (after "Start": the same lines
    // shifted), lines split at CR LF. While the user has not moved the view
    // since it last showed everything, it shows everything anew. The
    // shifted text's combat area, where it moved, is drawn too.
    void set_script(std::string_view text);
    void set_shifted(std::string_view text);
    // The corners as typed into the form; no area while any is no number.
    void set_corners(const CornerTexts& texts);
    void clear_area();

    void resize(int width, int height);
    void show_all(); // "Alles zeigen", Home

    void wheel(ScreenPoint at, double notches); // notches away from the user zoom in
    void press(MouseButton button, ScreenPoint at);
    void move_to(ScreenPoint at);
    // The corners of a finished left drag, which is the area from now on;
    // nothing for a click or another button.
    std::optional<CornerTexts> release(MouseButton button, ScreenPoint at);
    // Escape: the drag ends and the area is again the one before it; false
    // when there was no drag.
    bool cancel_drag();
    // The window lost the mouse to another: a drag is cancelled, a pan ends.
    void lose_mouse();
    // The zero-based line of the object at the point (a double click); nothing
    // when none is within the pick radius.
    [[nodiscard]] std::optional<std::size_t> object_line_at(ScreenPoint at) const;

    [[nodiscard]] const Viewport& viewport() const noexcept { return viewport_; }
    [[nodiscard]] const ScriptPoints& points() const noexcept { return points_; }
    [[nodiscard]] const std::vector<Move>& moves() const noexcept { return moves_; }
    // The combat area's outline where "Start" moved it (the old one, in
    // points(), drawn faint beside it); empty where it did not move.
    [[nodiscard]] const std::vector<MapPoint>& moved_outline() const noexcept { return moved_outline_; }
    [[nodiscard]] bool dragging() const noexcept { return drag_start_.has_value(); }
    [[nodiscard]] bool panning() const noexcept { return pan_from_.has_value(); }
    // The area to draw: the drag's while dragging, else the last drawn or typed.
    [[nodiscard]] const std::optional<Area>& area() const noexcept { return dragging() ? drag_area_ : area_; }
    [[nodiscard]] std::size_t inside_count() const noexcept { return dragging() ? drag_inside_ : inside_; }
    // Everything there is to show; nothing when there is nothing.
    [[nodiscard]] std::optional<Bounds> bounds() const noexcept;

    // In the script's 8-bit text: the pointer's x and z and the nearest
    // object's name and line ("x 512,500  z -210,250  Props/Crate_small, Zeile 4").
    [[nodiscard]] std::string status_text() const;
    // "37 Objekte im Bereich"; empty without an area.
    [[nodiscard]] std::string inside_text() const;
    // The scale bar and its length in map units ("500", "0,5").
    [[nodiscard]] ScaleBar scale_bar(double max_pixels) const noexcept;
    [[nodiscard]] std::string scale_text(const ScaleBar& bar) const;

private:
    void refit_if_following();
    void update_drag(ScreenPoint at);

    char separator_ = '.';
    Viewport viewport_;
    bool following_ = true; // the view shows everything until the user moves it
    ScriptPoints points_;
    std::vector<Move> moves_;
    std::vector<MapPoint> moved_outline_;
    std::optional<Area> area_;
    std::size_t inside_ = 0;
    std::optional<WorldPoint> drag_start_;
    ScreenPoint drag_start_screen_;
    std::optional<Area> drag_area_;
    std::size_t drag_inside_ = 0;
    std::optional<ScreenPoint> pan_from_;
    std::optional<ScreenPoint> pointer_;
};

} // namespace kelvadrin::map
