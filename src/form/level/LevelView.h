// What a level's rules (LevelController) need of a window besides its form
// (FormView): the list of the level's scripts, the folder dialog,
// "Rückgängig", and an error box that names a script. Each window
// implements it beside FormView; the rules decide, the window only shows.
#pragma once

#include "FormView.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvadrin::form {

// One row of the list, as the window shows it; the texts in UTF-8.
struct ScriptRow {
    std::string name; // its path below the level's folder
    // What it places, or what "Start" moved in it, or why it cannot take part.
    std::string counts;
    bool ticked = false; // it takes part in "Start"
    bool tickable = false; // it could: it was read and places something
    bool operator==(const ScriptRow&) const = default;
};

class LevelView {
public:
    virtual ~LevelView() = default;

    // The list shows these rows in place of its own; none: no level is
    // open, and the window shows no list.
    virtual void show_scripts(std::vector<ScriptRow> rows) = 0;
    // One row anew, the others as they are.
    virtual void show_script(std::size_t row, const ScriptRow& script) = 0;
    // The row chosen, in view: the boxes show its script. Not reported back
    // as the user's choice.
    virtual void choose_row(std::size_t row) = 0;
    // "Rückgängig" takes clicks, or is greyed.
    virtual void enable_undo(bool enabled) = 0;

    // "Ordner öffnen…": a folder chosen, or nothing when the user cancelled.
    [[nodiscard]] virtual std::optional<FileChoice> ask_folder_to_open() = 0;
};

} // namespace kelvadrin::form
