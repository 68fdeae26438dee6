// What a box's context menu offers, the same in both windows: its commands
// in their order, their captions and the keys the Win32 menu shows beside
// them (Qt shows each command's standard keys itself).
#pragma once

#include <string_view>

namespace kelvadrin::text {

class TextModel;

enum class BoxCommand { undo, redo, cut, copy, paste, erase, select_all, find };

struct BoxMenuItem {
    BoxCommand command;
    std::string_view caption; // UTF-8, "&" before the access key
    std::string_view keys;
    bool separated; // a line above it
};

inline constexpr BoxMenuItem box_menu[] = {
    {BoxCommand::undo, "&Rückgängig", "Strg+Z", false},
    {BoxCommand::redo, "&Wiederholen", "Strg+Y", false},
    {BoxCommand::cut, "&Ausschneiden", "Strg+X", true},
    {BoxCommand::copy, "&Kopieren", "Strg+C", false},
    {BoxCommand::paste, "E&infügen", "Strg+V", false},
    {BoxCommand::erase, "&Löschen", "Entf", false},
    {BoxCommand::select_all, "Alles &markieren", "Strg+A", true},
    {BoxCommand::find, "&Suchen…", "Strg+F", false},
};

// Whether the command can be done now on the box's text and selection, the
// clipboard holding text or not.
[[nodiscard]] bool available(BoxCommand command, const TextModel& model, bool clipboard_holds_text) noexcept;

// Does the command on a window's box, whose view has a function for each.
template <class View> void perform(BoxCommand command, View& view)
{
    switch (command) {
    case BoxCommand::undo:
        return view.undo();
    case BoxCommand::redo:
        return view.redo();
    case BoxCommand::cut:
        return view.cut();
    case BoxCommand::copy:
        return view.copy();
    case BoxCommand::paste:
        return view.paste();
    case BoxCommand::erase:
        return view.erase_selection();
    case BoxCommand::select_all:
        return view.select_all();
    case BoxCommand::find:
        return view.show_search();
    }
}

} // namespace kelvadrin::text
