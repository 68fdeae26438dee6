// The map window ("Karte"): the script's objects seen from above, where the
// area to move is drawn with the mouse. It paints what the map model says
// and passes the mouse and keys to it; the form gives it the boxes' texts
// and the typed corners, and takes the drawn corners and a chosen line.
#pragma once

#include "map_model.h"
#include "map_raster.h"

#include <QImage>
#include <QWidget>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kelvadrin {

class MapCanvas;

class MapWindow : public QWidget {
    Q_OBJECT

public:
    // A window of its own (not modal) whatever its parent, which owns it.
    // With a parent it is that window's transient, which window managers
    // keep in front of it; the form makes it without.
    explicit MapWindow(QWidget* parent = nullptr);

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
    // The list of layers beside the map.
    [[nodiscard]] QListWidget* layer_list() const noexcept { return layer_list_; }

    [[nodiscard]] const map::MapModel& model() const noexcept { return model_; }
    // The map's own part of the window, which takes the mouse.
    [[nodiscard]] QWidget* canvas() const noexcept;

signals:
    // The user drew an area: its lower and upper corner, to three decimals
    // in the form's notation, in the order of the form's four fields.
    void area_drawn(const kelvadrin::CornerTexts& corners);
    // The user double-clicked an object: its zero-based line in the upper box.
    void line_chosen(std::size_t line);
    // The user dragged the turn's handle about the pivot: the angle, to a
    // tenth of a degree in the form's notation ("37,5").
    void angle_dragged(const std::string& angle);
    // The user double-clicked an object of a level's script other than the
    // chosen one: its layer (the list's row) and zero-based line.
    void script_chosen(std::size_t layer, std::size_t line);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class MapCanvas;
    void changed(); // the model changed: repaint, and say so below the map
    void layer_ticked(QListWidgetItem* item);

    map::MapModel model_;
    MapCanvas* canvas_;
    QLabel* status_;
    QLabel* inside_;
    QPushButton* show_all_;
    QListWidget* layer_list_;
};

} // namespace kelvadrin
