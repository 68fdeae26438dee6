// The window's side of a level: the list of its scripts (ListView1, a
// list-view control, a row a script with its tick and its counts),
// "Rückgängig" (Button6), the folder dialog and the error box that names a
// script. The level's rules decide (LevelController, reached through
// FormController); this only shows what they say and reports the user's
// clicks.
#pragma once

#include "LevelView.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace kelvadrin::win {

class LevelList : public form::LevelView {
public:
    struct Owner {
        // Runs a modal box or dialog over the window it gives.
        std::function<void(const std::function<void(HWND owner)>&)> modally;
        // The user clicked a row, or its tick box.
        std::function<void(std::size_t row)> chosen;
        std::function<void(std::size_t row, bool ticked)> ticked;
        // The list was shown or hidden: the form makes room for it.
        std::function<void(bool shown)> shown;
    };

    LevelList() = default;
    // The controls are the form's.
    void attach(HWND list, HWND undo, Owner owner);

    void show_scripts(std::vector<form::ScriptRow> rows) override;
    void show_script(std::size_t row, const form::ScriptRow& script) override;
    void choose_row(std::size_t row) override;
    void enable_undo(bool enabled) override;
    std::optional<form::FileChoice> ask_folder_to_open() override;

    // WM_NOTIFY from the list.
    void on_notify(const NMHDR& header);

    // Tests answer the folder dialog in the user's place: a folder, or
    // nothing to cancel. Returns the previous answer; an empty one brings
    // the dialog back.
    using Answer = std::function<std::optional<std::wstring>()>;
    static Answer set_answer(Answer answer);

private:
    void fill(std::size_t row, const form::ScriptRow& script, bool added);

    HWND list_{};
    HWND undo_{};
    Owner owner_;
    std::vector<bool> tickable_;
    bool filling_ = false; // the rules' own changes are not the user's
};

} // namespace kelvadrin::win
