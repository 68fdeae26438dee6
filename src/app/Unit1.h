#pragma once

#include "FormController.h"
#include "FormView.h"
#include "MapWindowView.h"
#include "ScriptDialog.h"
#include "TextView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QSessionManager;

namespace kelvadrin {
class LevelList;
class MapWindow;
}

// The main window. Its controls come from the stored layout (Unit1.ui), one
// field each, which the form owns; what each of its fields and ticks is, its
// caption and when it takes input, the rows of FormFields.h say. The three
// handlers are the only ways into the program's work, which the form's rules
// (FormController) decide. The window only reads and writes its controls
// for them.
class TForm1 : public QWidget, private kelvadrin::form::FormView, private kelvadrin::form::MapWindowView {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    QPushButton* Button1;
    QPushButton* Button2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit3;
    QLabel* Label3;
    kelvadrin::TextView* Memo1;
    kelvadrin::ScriptDialog* OpenDialog1;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    kelvadrin::TextView* Memo2;
    QPushButton* Button3;
    kelvadrin::ScriptDialog* SaveDialog1;
    // Only what lies within the area from (Edit7, Edit8) to (Edit9, Edit10) moves.
    QCheckBox* CheckBox1;
    QLabel* Label4;
    QLineEdit* Edit7;
    QLabel* Label5;
    QLineEdit* Edit8;
    QLabel* Label6;
    QLineEdit* Edit9;
    QLabel* Label7;
    QLineEdit* Edit10;
    // The combat area's points and the ambient sounds move too.
    QCheckBox* CheckBox2;
    // "Karte…": the form's map window, where the area can be drawn.
    QPushButton* Button4;
    // The turn: its angle in degrees, clockwise seen from above (Edit11),
    // and its pivot's x and z (Edit12, Edit13), by default the area's centre.
    QLabel* Label8;
    QLineEdit* Edit11;
    QLabel* Label9;
    QLineEdit* Edit12;
    QLabel* Label10;
    QLineEdit* Edit13;
    // "Ordner öffnen…": a folder's scripts as one level, listed in ListView1
    // (shown only while a level is open); "Rückgängig" puts a saved level back.
    QPushButton* Button5;
    QTreeWidget* ListView1;
    QPushButton* Button6;
    // Shows scroll bars when the window is smaller than the controls.
    QScrollArea* ScrollBox;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();

    // The form's map window once "Karte…" has made it; none before.
    [[nodiscard]] kelvadrin::MapWindow* map_window() const noexcept { return map_.get(); }

    // Opens the script as "Öffnen" does, or the folder as "Ordner öffnen…"
    // does, once the window is shown and the program waits for the user: a
    // file or a folder named on the command line.
    void open_when_shown(const QString& file_name);

    // The text of the last line "Start" worked on, whole; the title shows
    // only its start (bounded_title), since a window manager may hang on a
    // title as long as a line can be.
    QString working_text() const;

    // The session is ending (logging off, shutting down): asked as closing
    // asks; false when the user keeps the window, which the session manager
    // is then told.
    [[nodiscard]] bool may_end_session();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    using Box = kelvadrin::Box;
    using Field = kelvadrin::form::Field;
    using ControlText = kelvadrin::form::ControlText;
    using FileChoice = kelvadrin::form::FileChoice;

    std::string_view box_bytes(Box box) override;
    ControlText field_text(Field field) override;
    bool area_ticked() override;
    bool whole_map_ticked() override;
    char decimal_separator() override;
    bool fill_box(Box box, std::string&& bytes) override;
    void mark_lines(Box box, kelvadrin::text::Mark mark, std::vector<std::size_t> lines) override;
    void set_field_text(Field field, std::string_view bytes) override;
    void set_field_placeholder(Field field, std::string_view bytes) override;
    void untick(kelvadrin::form::Option option) override;
    void set_title(std::string_view bytes) override;
    void put_caret_on_line(std::size_t line) override;
    void select_line(std::size_t line) override;
    void focus_field(Field field) override;
    void show_busy(bool busy) override;
    void show_error(const kelvadrin::form::Message& message) override;
    bool ask_yes_no(std::string_view question) override;
    std::optional<FileChoice> ask_file_to_open() override;
    std::optional<FileChoice> ask_file_to_save(const std::filesystem::path& start_folder) override;
    bool could_show(std::uint64_t script_bytes) override;

    bool map_shown() override;
    void show_map() override;
    void set_map_script(std::string_view bytes) override;
    void set_map_shifted(std::string_view bytes) override;
    void set_map_layers(
        std::vector<kelvadrin::map::Layer> layers, std::optional<std::size_t> chosen) override;
    void fit_map() override;
    void set_map_decimal_separator(char separator) override;
    void set_map_corners(const kelvadrin::CornerTexts& corners) override;
    void clear_map_area() override;
    void set_map_turn(const std::optional<kelvadrin::TurnTexts>& turn) override;
    void set_map_offsets(const std::optional<kelvadrin::OffsetTexts>& offsets) override;
    void schedule_map_update() override;
    void tick_area() override;
    void bring_form_forward() override;
    kelvadrin::MapWindow& map();
    void place_map_beside();

    void open_script(const QString& file_name);
    void open_script_or_folder(const QString& name);
    void connect_level();
    void make_room_for_list(bool shown);
    void commit_session(QSessionManager& session);
    QWidget* dialog_parent();
    void connect_map();
    void add_shortcuts(QWidget& window);
    void connect_boxes();
    void fit_outer_size();
    void take_fields();
    void enable_area(bool within);
    kelvadrin::TextView* box(Box which) const;
    QLineEdit* field(Field which) const;

    // The controls of the fields' rows (FormFields.h): by Field, each
    // field and its caption (none for a field without one).
    std::array<QLineEdit*, kelvadrin::form::field_count> fields_{};
    std::array<QLabel*, kelvadrin::form::field_count> captions_{};
    QSize stored_outer_size_; // frame included, as the stored layout gives it
    bool placed_ = false;
    // The client size last chosen to give the stored outer size; any other
    // size is the user's, which stays.
    QSize fitted_size_;
    int list_room_ = 0; // how much wider the form is while it shows a level's list
    int stored_minimum_width_ = 0;
    kelvadrin::LevelList* level_list_ = nullptr; // the form's child
    std::optional<kelvadrin::form::FormController> controller_;
    // Made by the first "Karte…". A window of its own, not the form's child:
    // the form, activated, comes in front of it.
    std::unique_ptr<kelvadrin::MapWindow> map_;
    bool map_placed_ = false;
    // Edits of the upper box reach the map once the user pauses.
    QTimer map_update_;
};
