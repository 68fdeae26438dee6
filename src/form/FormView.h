// What the form's rules need of a window: its controls' texts, its dialogs and
// its error box, with no toolkit in sight. Each window implements it; the
// rules (FormController) decide, the window only shows. The fields and ticks,
// their controls and captions, are the rows of FormFields.h.
#pragma once

#include "ControlText.h"
#include "FormFields.h"
#include "FormTexts.h"
#include "TextModel.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvadrin::form {

// A file the user chose in a dialog.
struct FileChoice {
    std::filesystem::path path;
    std::string shown; // UTF-8, as messages name the file
};

// A text for the error box: UTF-8, or the bytes of a script as the boxes
// hold them (a line's failure quotes the script); the box shows `place`
// first, where that failure happened, always UTF-8 ("Zeile 17: ").
struct Message {
    Message(std::string message, bool in_script_bytes = false, std::string where = {})
        : text(std::move(message))
        , script_bytes(in_script_bytes)
        , place(std::move(where))
    {
    }

    // A message with the warning icon, in UTF-8.
    [[nodiscard]] static Message warning_of(std::string text)
    {
        Message message(std::move(text));
        message.warning = true;
        return message;
    }

    std::string text;
    bool script_bytes = false;
    std::string place;
    // What was done stands, and the user should know what it left: shown
    // with the warning icon rather than the error's.
    bool warning = false;
};

class FormView {
public:
    virtual ~FormView() = default;

    // The box's text as the script has it, every byte: a box holds no
    // character that 8-bit text lacks (it refuses one typed, see
    // FormController::typed_unmappable). Valid until the box changes.
    [[nodiscard]] virtual std::string_view box_bytes(Box box) = 0;
    [[nodiscard]] virtual ControlText field_text(Field field) = 0;
    [[nodiscard]] virtual bool area_ticked() = 0;
    [[nodiscard]] virtual bool whole_map_ticked() = 0;
    // The user's decimal separator, asked afresh for each "Start".
    [[nodiscard]] virtual char decimal_separator() = 0;

    // Gives the box the text in place of its own, the marks of the old one
    // gone with it; false when the box lacks the memory for it and keeps its
    // own text (and `bytes`).
    [[nodiscard]] virtual bool fill_box(Box box, std::string&& bytes) = 0;
    // Marks the lines (zero-based, ascending) of the box's text in place of
    // its marks of that kind; edits move them with their lines.
    virtual void mark_lines(Box box, text::Mark mark, std::vector<std::size_t> lines) = 0;
    virtual void set_field_text(Field field, std::string_view bytes) = 0;
    // Shows the text (8-bit) greyed in the field while it is empty, as what
    // an empty field stands for; an empty text shows none.
    virtual void set_field_placeholder(Field field, std::string_view bytes) = 0;
    // Unticks the box, its fields then as a click would leave them. Whether
    // the window tells the rules of it again (option_changed) is its own.
    virtual void untick(Option option) = 0;
    // The title bar shows the start of the working text (8-bit).
    virtual void set_title(std::string_view bytes) = 0;
    // The upper box's caret at the start of the line (zero-based), in view,
    // and the focus there, the form's window active (a key pressed in the
    // map window may have led here).
    virtual void put_caret_on_line(std::size_t line) = 0;
    // The same, and the whole line selected, so that it is seen at once.
    virtual void select_line(std::size_t line) = 0;
    // The focus on the field, its text selected, the form's window active.
    virtual void focus_field(Field field) = 0;
    virtual void show_busy(bool busy) = 0;

    virtual void show_error(const Message& message) = 0;
    // A question in UTF-8, answered "Ja" or "Nein"; "Nein" is the default.
    [[nodiscard]] virtual bool ask_yes_no(std::string_view question) = 0;
    [[nodiscard]] virtual std::optional<FileChoice> ask_file_to_open() = 0;
    // `start_folder`, when not empty, is where the dialog starts, without the
    // name it remembers (which lies in another folder); when empty, the
    // dialog starts with the name it remembers.
    [[nodiscard]] virtual std::optional<FileChoice> ask_file_to_save(
        const std::filesystem::path& start_folder)
        = 0;

    // Whether a script of this size could be shown at all; a window whose
    // boxes would run out of memory says no before the script is read.
    [[nodiscard]] virtual bool could_show(std::uint64_t /*script_bytes*/) { return true; }
};

} // namespace kelvadrin::form
