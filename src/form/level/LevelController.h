// A level's rules, one place for both windows: what "Ordner öffnen…", the
// list of scripts, "Start", "Speichern" and "Rückgängig" do while a level is
// open, what the boxes and the list show after each, and the questions
// asked before a level is saved, put back or left. The window forwards its
// events here (FormController while a level is open, see
// docs/level-wiring.md) and shows what it is told through its FormView and
// LevelView.
#pragma once

#include "FormView.h"
#include "Level.h"
#include "LevelTexts.h"
#include "LevelView.h"
#include "ResultOrigin.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvadrin::form {

class LevelController {
public:
    // The views outlive the controller.
    LevelController(FormView& form, LevelView& view);

    // "Ordner öffnen…": asks for a folder and opens it as a level.
    void open_chosen_folder();
    // A folder chosen otherwise (dropped, named on the command line); true
    // when it is the level now, false when the level before stays.
    bool open_folder(const FileChoice& folder);
    // Whether a level's list is shown: "Start" and "Speichern" are the level's.
    [[nodiscard]] bool is_open() const noexcept { return shown_; }

    // The user chose a row of the list: its script into the upper box, its
    // result into the lower one.
    void choose_script(std::size_t row);
    // The user ticked a row, or unticked it.
    void tick_script(std::size_t row, bool ticked);

    // "Start" with a level open: the plan of the form's fields applied to
    // every script that takes part.
    void start();
    // "Speichern" with a level open: every changed script over itself.
    void save();
    // "Rückgängig": every script a save changed, back as it was opened.
    // Also once the list is gone, until another level is opened.
    void undo();
    [[nodiscard]] bool can_undo() const;

    // The lower box's text changed, by the user or by a fill.
    void lower_box_edited();
    // Another script is to be opened in place of the level (`script`), or
    // the window is to close (nothing): false when the user, asked about a
    // level moved and not saved, keeps it. Leaving drops the list and the
    // results; "Rückgängig" stays.
    [[nodiscard]] bool may_leave(const std::optional<FileChoice>& script = std::nullopt);
    void leave();

    // The level, for the map's layers; nothing before one was opened.
    [[nodiscard]] const Level* level() const noexcept { return level_ ? &*level_ : nullptr; }
    // The row whose script the boxes show.
    [[nodiscard]] std::optional<std::size_t> chosen() const noexcept { return chosen_; }

private:
    [[nodiscard]] bool unsaved() const;
    [[nodiscard]] ScriptRow row_of(std::size_t script) const;
    void show_rows();
    [[nodiscard]] bool show_chosen(std::size_t row);
    void show_working(const std::array<std::optional<double>, 3>& echoes,
        const std::optional<std::string>& working_text, char separator);
    [[nodiscard]] std::optional<Message> read_level(const FileChoice& folder);
    [[nodiscard]] bool save_confirmed(const std::vector<std::size_t>& changed);
    void after_writing(const LevelSaved& written, bool put_back);

    FormView& form_;
    LevelView& view_;
    std::optional<Level> level_;
    std::size_t levels_opened_ = 0;
    bool shown_ = false;
    std::optional<std::size_t> chosen_;
    // Of the text the upper box was given: "Start" asks when the user changed it.
    std::uint64_t upper_hash_ = 0;
    // The lower box holds the chosen script's result, or did until the user edited it.
    bool lower_result_ = false;
    bool lower_edited_ = false;
    // What the last "Start" that succeeded read.
    std::optional<StartInputs> started_with_;
    bool area_ = false, whole_map_ = false, turned_ = false;
    // By script: the list's text after the last save, until the next "Start".
    std::vector<std::string> saved_texts_;
    // The script and the line where the last "Start" failed.
    std::optional<std::pair<std::size_t, std::size_t>> failed_;
};

} // namespace kelvadrin::form
