// What the map window shows and how it answers the mouse, free of any
// toolkit: the points of the upper box, the moves of the lower one, the view,
// the area drawn or typed. The windows paint what it says and pass it their
// events.
#pragma once

#include "map_area.h"
#include "map_layers.h"
#include "map_points.h"
#include "map_turn.h"
#include "map_viewport.h"
#include "offsets.h"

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
    static constexpr double handle_radius = 60; // pixels from the pivot to the turn's handle
    static constexpr double tick_length = 10; // pixels of a heading's tick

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
    // The turn as typed into the form (its pivot absent: the area's centre),
    // nothing when it turns nothing; and the offsets, nothing without any.
    // With an area they give the preview.
    void set_turn(std::optional<TurnTexts> turn);
    void set_offsets(std::optional<OffsetTexts> offsets);

    void resize(int width, int height);
    void show_all(); // "Alles zeigen", Home

    void wheel(ScreenPoint at, double notches); // notches away from the user zoom in
    // A left press on the turn's handle drags it about the pivot; elsewhere
    // it draws an area.
    void press(MouseButton button, ScreenPoint at);
    // With `snap` (Shift held), the handle turns in steps of 15 degrees.
    void move_to(ScreenPoint at, bool snap = false);
    // What a finished left drag gives the form: the corners of the area
    // drawn, which is the area from now on, or the angle the handle was
    // dragged to ("37,5"), which is the turn's from now on; neither for a
    // click or another button.
    struct DragEnd {
        std::optional<CornerTexts> corners;
        std::optional<std::string> angle;
    };
    DragEnd finish_drag(MouseButton button, ScreenPoint at, bool snap = false);
    // The corners of a finished drag of an area, as finish_drag gives them.
    std::optional<CornerTexts> release(MouseButton button, ScreenPoint at);
    // Escape: the drag ends and the area is again the one before it; false
    // when there was no drag.
    bool cancel_drag();
    // The window lost the mouse to another: a drag is cancelled, a pan ends.
    void lose_mouse();
    // The zero-based line of the object at the point (a double click); nothing
    // when none is within the pick radius.
    [[nodiscard]] std::optional<std::size_t> object_line_at(ScreenPoint at) const;

    // A level's scripts as layers beside the script of set_script, which is
    // the chosen one's (see LevelLayers); none: a single script.
    void set_layers(std::vector<Layer> layers, std::optional<std::size_t> chosen);
    void hide_layer(std::size_t layer, bool hidden);
    [[nodiscard]] const LevelLayers& layers() const noexcept { return layers_; }
    // The object at the point among the visible layers, the chosen script's
    // too: its layer (none for a single script) and zero-based line.
    struct ObjectPick {
        std::optional<std::size_t> layer;
        std::size_t line = 0;
    };
    [[nodiscard]] std::optional<ObjectPick> object_at(ScreenPoint at) const;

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
    // The turn's pivot: the one typed, else the area's centre; nothing
    // without a turn or where its numbers do not read.
    [[nodiscard]] std::optional<WorldPoint> pivot() const noexcept { return pivot_; }
    // The angle the handle shows: the drag's, else the one typed.
    [[nodiscard]] std::optional<double> angle() const noexcept;
    // Where the handle is drawn, handle_radius pixels from the pivot in the
    // angle's direction.
    [[nodiscard]] std::optional<ScreenPoint> handle() const noexcept;
    [[nodiscard]] bool turning() const noexcept { return drag_angle_.has_value(); }
    // Where "Start" would take the area (the drawn one while drawing) and
    // what stands within it, for the turn and the offsets as they stand or
    // the handle is dragged; empty without a turn and an area.
    [[nodiscard]] const TurnPreview& preview() const noexcept { return preview_; }
    // A moved object's heading after "Start", as a tick from where it went;
    // nothing for one without a heading.
    [[nodiscard]] std::optional<ScreenSegment> heading_tick(const Move& move) const noexcept;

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
    // The objects within the area of the scripts that take part.
    [[nodiscard]] std::size_t count(const Area& area) const noexcept;
    void update_drag(ScreenPoint at);
    void update_preview();

    char separator_ = '.';
    Viewport viewport_;
    bool following_ = true; // the view shows everything until the user moves it
    ScriptPoints points_;
    LevelLayers layers_;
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
    std::optional<TurnTexts> turn_;
    std::optional<OffsetTexts> offsets_;
    std::optional<double> drag_angle_; // while the handle is dragged
    std::optional<WorldPoint> pivot_;
    std::optional<Extended> typed_angle_;
    TurnPreview preview_;
};

} // namespace kelvadrin::map
