// The form's rules, one place for both windows: what "Öffnen", "Start" and
// "Speichern" do and in which order, what the fields, the title and the
// boxes show after each, where the caret or the focus goes when something
// fails, and the questions asked before a save or before the window closes.
// The window (a FormView) forwards its events here and shows what it is told.
#pragma once

#include "FormView.h"
#include "LevelController.h"
#include "LevelView.h"
#include "MapFeed.h"
#include "MapWindowView.h"
#include "OpenedScript.h"
#include "ResultOrigin.h"
#include "ScriptReading.h"
#include "ScriptSaving.h"
#include "shift.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvadrin::form {

class FormController {
public:
    // The views outlive the controller. `title` is the window's stored one,
    // the working text until "Start" has worked on a line. With `map`, the
    // form has a map window ("Karte…"), which map() feeds; with `level`, it
    // opens folders as levels, whose rules level() holds.
    FormController(
        FormView& view, std::string title, MapWindowView* map = nullptr, LevelView* level = nullptr);

    // "Öffnen": asks for a script and opens it.
    void open_chosen_script();
    // A script chosen otherwise (dropped, named on the command line), opened as "Öffnen" does.
    void open_script(const FileChoice& script);
    // "Start": the upper box shifted into the lower one.
    void shift_into_lower_box();
    // "Speichern": the lower box into a file the user names.
    void save_lower_box();
    // The lower box's text changed, by the user or by "Start".
    void lower_box_edited();
    // The user typed or pasted into the box a character that 8-bit text
    // lacks, at its line (zero-based); the box took nothing.
    void typed_unmappable(Box box, std::size_t line, char32_t character);
    // A field "Start" reads, or "Nur im Bereich", changed: the pivot's
    // fields show the area's centre while empty, and the map follows.
    void inputs_changed();
    // A tick was set or cleared, by the user or by the map: "Nur im Bereich"
    // and "Ganze Karte" exclude each other, so ticking one unticks the other.
    void option_changed(Option option);
    // The window is to close: false when the user, asked about a level moved
    // and not saved, or about a result or an edit of the lower box not yet
    // saved, keeps it open.
    [[nodiscard]] bool may_close();

    // "Ordner öffnen…": asks for a folder and opens it as a level.
    void open_chosen_folder();
    // A folder chosen otherwise (dropped, named on the command line).
    void open_folder(const FileChoice& folder);
    // The user chose a row of the level's list, or ticked one.
    void choose_script(std::size_t row);
    void tick_script(std::size_t row, bool ticked);
    // "Rückgängig": the scripts a level's save changed, back as they were opened.
    void undo();

    // A level's rules; nothing for a form that opens no folder.
    [[nodiscard]] LevelController* level() noexcept { return level_ ? &*level_ : nullptr; }
    [[nodiscard]] bool level_open() const noexcept { return level_ && level_->is_open(); }

    // The rules of the map window; nothing for a form without one.
    [[nodiscard]] MapFeed* map() noexcept { return map_ ? &*map_ : nullptr; }

    // The whole text of the last line "Start" worked on (8-bit); the title shows its start.
    [[nodiscard]] const std::string& working_text() const noexcept { return working_text_; }

    // Tests make the reading of a script fail halfway.
    void set_read_hook(ReadHook hook) { read_hook_ = std::move(hook); }

private:
    // Where the last "Start" that reached the lower box failed; the box then
    // holds a result only partly shifted.
    struct Unfinished {
        std::size_t line = 0;
        std::optional<Field> field;
    };

    std::optional<Message> read_into_upper_box(const FileChoice& script);
    void show_shift(const ShiftResult& result);
    void mark_failing_line();
    [[nodiscard]] bool save_confirmed();
    [[nodiscard]] bool origin_confirmed();
    void start_afresh();
    void feed_level_moves();

    FormView& view_;
    std::string working_text_;
    OpenedScript opened_;
    ScriptName opened_name_;
    // Saving starts in the folder of a script opened since the user last
    // confirmed a name to save under, unless that name lies there too.
    std::filesystem::path opened_folder_;
    std::filesystem::path save_folder_;
    bool save_in_opened_folder_ = false;
    std::optional<Unfinished> unfinished_;
    // What the lower box's result was made from; none once the user edited
    // it, or before any "Start".
    std::optional<ResultOrigin> made_;
    bool lower_unsaved_ = false; // a result or an edit not yet saved
    ReadHook read_hook_;
    std::optional<MapFeed> map_;
    LevelView* level_view_ = nullptr;
    std::optional<LevelController> level_;
};

} // namespace kelvadrin::form
