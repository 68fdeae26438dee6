// The main window: a Win32 window (BaseWindow) whose controls stand where the
// stored layout puts them. The three handlers are the only ways into the
// program's work, which the form's rules (FormController) decide; the window
// only reads and writes its controls for them.
#pragma once

#include "BaseWindow.h"
#include "FormController.h"
#include "FormScroller.h"
#include "FormView.h"
#include "LevelList.h"
#include "MapWindow.h"
#include "MapWindowView.h"
#include "ScriptDialog.h"
#include "TextView.h"

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <array>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TForm1 : public kelvadrin::win::BaseWindow<TForm1>,
               private kelvadrin::form::FormView,
               private kelvadrin::form::MapWindowView {
public:
    // Creates the window and its controls, hidden.
    TForm1();
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Shows the window with the show command the process was started with.
    void show(int show_command);

    // Keyboard input for the form and its map window, before it is
    // dispatched: the shortcuts (in either window), and Tab and Enter among
    // the controls. True when the message was used.
    bool translate(MSG& message);

    // The form's controls, named as the stored form names them, in its order;
    // what each field and tick is, the rows of FormFields.h say.
    HWND Button1{}; // "Öffnen": a script into Memo1
    HWND Button2{}; // "Start": Memo1 shifted into Memo2
    HWND Edit1{}; // the offset of x, in the regional notation ("Wert 1")
    HWND Edit2{}; // of y ("Wert 2")
    HWND Label1{};
    HWND Label2{};
    HWND Edit3{}; // of z ("Wert 3")
    HWND Label3{};
    HWND Memo1{}; // the script to shift, the "upper box"
    kelvadrin::win::ScriptDialog OpenDialog1{kelvadrin::win::ScriptDialog::Purpose::open};
    // Hidden: the last coordinates "Start" read, in the regional notation.
    HWND Edit4{}; // y
    HWND Edit5{}; // x
    HWND Edit6{}; // z
    HWND Memo2{}; // the shifted script, the "lower box"
    HWND Button3{}; // "Speichern": Memo2 into a file
    kelvadrin::win::ScriptDialog SaveDialog1{kelvadrin::win::ScriptDialog::Purpose::save};
    // Only the lines within an area move, when CheckBox1 ("Nur im Bereich")
    // is ticked: its corners are Edit7 and Edit8 (x1 and z1, labelled by
    // Label4 and Label5) and Edit9 and Edit10 (x2 and z2, Label6 and Label7).
    HWND CheckBox1{};
    HWND Label4{};
    HWND Edit7{};
    HWND Label5{};
    HWND Edit8{};
    HWND Label6{};
    HWND Edit9{};
    HWND Label7{};
    HWND Edit10{};
    // "Ganze Karte": the combat area's points and the sounds move too.
    HWND CheckBox2{};
    HWND Button4{}; // "Karte…": the form's map window, where the area can be drawn
    // The turn: its angle in degrees, clockwise seen from above (Edit11,
    // "Drehung"), and its pivot's x and z (Edit12, Edit13), by default the
    // area's centre.
    HWND Label8{};
    HWND Edit11{};
    HWND Label9{};
    HWND Edit12{};
    HWND Label10{};
    HWND Edit13{};
    // "Ordner öffnen…": a folder's scripts as one level, listed in ListView1
    // (shown only while a level is open); "Rückgängig" puts a saved level back.
    HWND Button5{};
    HWND ListView1{};
    HWND Button6{};

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();

    // The form's map window once "Karte…" has made it; none before.
    [[nodiscard]] kelvadrin::win::MapWindow* map_window() const noexcept { return map_.get(); }

    // Opens the script as "Öffnen" does, or the folder as "Ordner öffnen…"
    // does, once the message loop runs, so that a failure shows over the
    // window: a file or a folder named on the command line.
    void open_when_shown(std::filesystem::path name);

    // The whole text of the last line "Start" worked on; the title bar shows
    // only its start.
    [[nodiscard]] const std::string& working_text() const noexcept { return controller_.working_text(); }

    // Every message of the window, from BaseWindow's procedure.
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);

private:
    using Box = kelvadrin::Box;
    using Field = kelvadrin::form::Field;
    using ControlText = kelvadrin::form::ControlText;
    using FileChoice = kelvadrin::form::FileChoice;

    // Posted to the form to open the script named on the command line.
    static constexpr UINT open_named_script = WM_APP + 1;
    // Edits of the upper box reach the map once the user pauses this long.
    static constexpr UINT_PTR map_update_timer = 1;
    static constexpr UINT map_update_delay = 250; // milliseconds

    bool on_create() noexcept;
    void on_close();
    [[nodiscard]] bool may_end_session(LPARAM reason) noexcept;
    void on_command(int id, int notification);
    void on_activate(WPARAM state);
    void on_dpi_changed(int dpi, const RECT& suggested);
    void on_drop_files(HDROP drop);
    template <class Show> auto modally(Show show);
    template <class Handler> void guarded(Handler handler) noexcept;
    // guarded() for the map's callbacks, which live in a file of their own.
    void guarded_call(const std::function<void()>& handler) noexcept;
    void take_controls();
    void on_area_ticked();
    void open_script(const std::filesystem::path& name);
    void attach_level_list();
    void make_room_for_list(bool shown);
    HWND field(Field which) const;
    // The field whose control has the id, if any.
    [[nodiscard]] std::optional<Field> field_of_control(int id) const;
    [[nodiscard]] kelvadrin::win::TextView& box(Box which) const;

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
    kelvadrin::win::MapWindow& map();
    void place_map_beside();
    void on_map_timer();
    void on_map_command(int id, int notification);

    // The controls of the fields' rows (FormFields.h): by Field, each field
    // and its caption (none for a field without one).
    std::array<HWND, kelvadrin::form::field_count> fields_{};
    std::array<HWND, kelvadrin::form::field_count> captions_{};
    HFONT font_{};
    int dpi_ = 96; // the resolution the controls and the font are made for
    HACCEL accelerators_{};
    HCURSOR cursor_before_busy_{};
    HWND focused_{}; // gets the focus back when the window is activated again
    kelvadrin::win::FormScroller scroller_;
    kelvadrin::win::LevelList level_list_;
    int list_room_ = 0; // how much wider the window was made for the list
    kelvadrin::form::FormController controller_;
    // Made by the first "Karte…"; not owned by the form's window, which,
    // activated, comes in front of it.
    std::unique_ptr<kelvadrin::win::MapWindow> map_;
    bool map_placed_ = false;
    // Why the controls could not be made, for the constructor to throw.
    std::exception_ptr create_failure_;
    std::filesystem::path named_script_; // for open_when_shown
};
