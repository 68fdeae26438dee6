// A window as the form's rules see it, with no toolkit: controls that hold
// 8-bit text, dialogs and questions answered by the test, and a record of
// what the rules made the window show.
#pragma once

#include "FormView.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvadrin::form::test {

class FakeView : public FormView {
public:
    // The controls, as the user left them.
    std::string upper = "Memo1\r\n", lower = "Memo2\r\n";
    // By Field, each holding its control's name; the turn's fields empty, as
    // the windows start: no turn.
    std::array<std::string, field_count> fields = [] {
        std::array<std::string, field_count> names;
        for (std::size_t i = 0; i < field_count; ++i)
            names[i] = field_rows[i].edit;
        for (const Field turn : {Field::turn_angle, Field::pivot_x, Field::pivot_z})
            names[static_cast<std::size_t>(turn)].clear();
        return names;
    }();
    bool area = false;
    bool whole_map = false;
    char separator = ',';
    std::string title = "Kelvadrin";
    // A character 8-bit text cannot hold, where the user typed one.
    std::map<Field, char32_t> unmappable_in_field;
    // The boxes refuse the texts they are given.
    bool boxes_lack_memory = false;
    bool memory_for_any_script = true;
    // Toolkits tell of their own filling as of an edit; so does this view.
    std::function<void()> lower_box_changed;
    std::function<void()> upper_box_changed;

    // The user's answers, in the order asked.
    std::deque<std::optional<FileChoice>> files_chosen;
    std::deque<bool> answers;

    // What the window was made to do.
    std::vector<std::string> errors;
    std::vector<bool> warnings; // for each of errors: shown as a warning, not an error
    std::vector<std::string> questions;
    std::vector<std::filesystem::path> save_dialog_folders;
    std::optional<std::size_t> caret_line;
    std::optional<std::size_t> selected_line; // the caret's, selected whole
    // The lines marked, by box and kind; a box's go with its text.
    std::map<std::pair<Box, text::Mark>, std::vector<std::size_t>> marks;
    std::optional<Field> focused;
    // By Field, what each shows greyed while empty.
    std::array<std::string, field_count> placeholders;
    int upper_fills = 0;
    bool busy = false;

    std::string& field(Field f) { return fields[static_cast<std::size_t>(f)]; }

    std::string_view box_bytes(Box box) override { return box == Box::upper ? upper : lower; }
    ControlText field_text(Field f) override
    {
        ControlText text{field(f), std::nullopt};
        if (const auto bad = unmappable_in_field.find(f); bad != unmappable_in_field.end())
            text.unmappable = ControlText::Unmappable{0, bad->second};
        return text;
    }
    bool area_ticked() override { return area; }
    bool whole_map_ticked() override { return whole_map; }
    char decimal_separator() override { return separator; }

    bool fill_box(Box box, std::string&& bytes) override
    {
        if (boxes_lack_memory)
            return false;
        (box == Box::upper ? upper : lower) = std::move(bytes);
        std::erase_if(marks, [box](const auto& marked) { return marked.first.first == box; });
        upper_fills += box == Box::upper;
        if (box == Box::lower && lower_box_changed)
            lower_box_changed();
        if (box == Box::upper && upper_box_changed)
            upper_box_changed();
        caret_line.reset();
        selected_line.reset();
        return true;
    }
    void mark_lines(Box box, text::Mark mark, std::vector<std::size_t> lines) override
    {
        if (lines.empty())
            marks.erase({box, mark});
        else
            marks[{box, mark}] = std::move(lines);
    }
    const std::vector<std::size_t>& marked(Box box, text::Mark mark) const
    {
        static const std::vector<std::size_t> none;
        const auto found = marks.find({box, mark});
        return found == marks.end() ? none : found->second;
    }
    void set_field_text(Field f, std::string_view bytes) override { field(f) = bytes; }
    void set_field_placeholder(Field f, std::string_view bytes) override
    {
        placeholders[static_cast<std::size_t>(f)] = bytes;
    }
    void untick(Option option) override { (option == Option::area ? area : whole_map) = false; }
    void set_title(std::string_view bytes) override { title = bytes; }
    void put_caret_on_line(std::size_t line) override
    {
        caret_line = line;
        selected_line.reset();
    }
    void select_line(std::size_t line) override
    {
        caret_line = line;
        selected_line = line;
    }
    void focus_field(Field f) override { focused = f; }
    void show_busy(bool on) override { busy = on; }

    void show_error(const Message& message) override
    {
        EXPECT_FALSE(busy) << "an error box under the busy cursor";
        errors.push_back(message.place + message.text);
        warnings.push_back(message.warning);
    }
    bool ask_yes_no(std::string_view question) override
    {
        questions.emplace_back(question);
        if (answers.empty())
            return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    std::optional<FileChoice> ask_file_to_open() override { return next_file(); }
    std::optional<FileChoice> ask_file_to_save(const std::filesystem::path& start_folder) override
    {
        save_dialog_folders.push_back(start_folder);
        return next_file();
    }
    bool could_show(std::uint64_t) override { return memory_for_any_script; }

private:
    std::optional<FileChoice> next_file()
    {
        if (files_chosen.empty())
            return std::nullopt;
        auto chosen = files_chosen.front();
        files_chosen.pop_front();
        return chosen;
    }
};

} // namespace kelvadrin::form::test
