// The map window ("Karte") on Windows: the script's objects seen from above,
// where the area to move is drawn with the mouse. A window of its own with a
// canvas painted with GDI into an off-screen bitmap, a status line and
// "Alles zeigen"; it paints what the map model says and passes the mouse and
// keys to it. The form gives it the boxes' texts and the typed corners, and
// takes the drawn corners and a chosen line through the two callbacks.
#pragma once

#include "map_model.h"
#include "map_raster.h"

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvadrin::win {

class MapWindow {
public:
    // Made hidden, for the resolution of the form's monitor. Not owned by
    // the form, which would keep it above the form's fields.
    explicit MapWindow(HWND form = nullptr);
    ~MapWindow();
    MapWindow(const MapWindow&) = delete;
    MapWindow& operator=(const MapWindow&) = delete;

    [[nodiscard]] HWND handle() const noexcept { return window_; }
    // The map's own part of the window, which takes the mouse.
    [[nodiscard]] HWND canvas() const noexcept { return canvas_; }
    [[nodiscard]] HWND status_line() const noexcept { return status_; }
    [[nodiscard]] HWND inside_line() const noexcept { return inside_; }

    // Shows the window where it was last, and brings it to the front.
    void show();

    // The boxes' 8-bit texts (lines split at CR LF): the upper one, and the
    // lower one after "Start" (its moves are drawn; an empty text draws none).
    void set_script(std::string_view text);
    void set_shifted(std::string_view text);
    // The form's decimal point, for the corners given and taken.
    void set_decimal_separator(char separator);
    // The corners typed into the form ("X von", "Z von", "X bis", "Z bis"),
    // in its 8-bit text; no area is drawn while any is no number.
    void set_corners(const CornerTexts& corners);
    void clear_area();
    // The turn and the offsets as "Start" would read them from the form,
    // which the pivot, the handle and the preview show.
    void set_turn(const std::optional<TurnTexts>& turn);
    void set_offsets(const std::optional<OffsetTexts>& offsets);
    // "Alles zeigen".
    void show_all();
    // A level's scripts as layers, each shown in the list beside the map with
    // a tick that hides it; none: a single script, and no list.
    void set_layers(std::vector<map::Layer> layers, std::optional<std::size_t> chosen);
    [[nodiscard]] HWND layer_list() const noexcept { return layer_list_; }

    // The user drew an area: its lower and upper corner, to three decimals
    // in the form's notation, in the order of the form's four fields.
    std::function<void(const CornerTexts&)> on_area_drawn;
    // The user double-clicked an object: its zero-based line in the upper box.
    std::function<void(std::size_t)> on_line_chosen;
    // The user dragged the turn's handle about the pivot: the angle, to a
    // tenth of a degree in the form's notation ("37,5").
    std::function<void(const std::string&)> on_angle_dragged;
    // The user double-clicked an object of a level's script other than the
    // chosen one: its layer (the list's row) and zero-based line.
    std::function<void(std::size_t, std::size_t)> on_script_chosen;

    // Whether the message's window is the map window or one of its controls.
    [[nodiscard]] bool holds(HWND window) const noexcept;
    // Keyboard input for the window, before it is dispatched: Escape, Home,
    // and Tab between the canvas and the button. True when it was used.
    bool translate(MSG& message);

    [[nodiscard]] const map::MapModel& model() const noexcept { return model_; }

private:
    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK canvas_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle_canvas_message(UINT message, WPARAM wparam, LPARAM lparam);
    void create_controls();
    void lay_out();
    void on_press(map::MouseButton button, LPARAM at);
    void on_release(map::MouseButton button, WPARAM keys, LPARAM at);
    void on_wheel(WPARAM wparam, LPARAM screen_at);
    bool on_key(WPARAM key);
    void changed(); // the model changed: repaint, and say so below the map
    void on_double_click(LPARAM at);
    void on_layer_notify(const NMHDR& header);

    void paint();
    void paint_moved_frame(HDC dc, const RECT& client, POINT offset);
    void draw_frame(HDC dc, const RECT& size);
    void draw_area(HDC dc, bool fill);
    void draw_scale_bar(HDC dc, const RECT& size);
    [[nodiscard]] map::PixelBuffer pixels() const noexcept;

    HWND window_{};
    HWND canvas_{};
    HWND status_{};
    HWND inside_{};
    HWND show_all_{};
    HWND layer_list_{};
    bool filling_layers_ = false; // the list's own changes are not the user's
    HFONT font_{};
    int dpi_ = 96;
    // The off-screen frame the canvas is painted into, then copied at once.
    HDC frame_dc_{};
    HBITMAP frame_{};
    HGDIOBJ old_bitmap_{};
    void* frame_bits_ = nullptr;
    SIZE frame_size_{};
    map::Viewport drawn_viewport_; // the view the frame was drawn for
    bool drawn_ = false;
    bool whole_frame_ = false; // the next paint draws a frame, panning or not
    static constexpr UINT_PTR settle_timer = 1;
    static constexpr UINT settle_time = 100; // milliseconds
    map::MapModel model_;
    map::PixelMerger merger_;
};

} // namespace kelvadrin::win
