#include "FormController.h"

#include "Busy.h"
#include "ChangedLines.h"
#include "ContentHash.h"
#include "StartPlan.h"
#include "messages.h"

#include <system_error>
#include <utility>

namespace kelvadrin::form {
namespace {

// A box that lacks the memory for a text keeps its own.
Message refused_by_box()
{
    return {std::string(memo_capacity_message), true};
}

Message unmappable(std::string_view where, char32_t character)
{
    return {unmappable_message(where, character)};
}

} // namespace

FormController::FormController(FormView& view, std::string title, MapWindowView* map, LevelView* level)
    : view_(view)
    , working_text_(std::move(title))
{
    if (map != nullptr)
        map_.emplace(view, *map);
    if (level != nullptr) {
        level_view_ = level;
        level_.emplace(view, *level);
    }
}

void FormController::open_chosen_script()
{
    if (const std::optional<FileChoice> script = view_.ask_file_to_open())
        open_script(*script);
}

void FormController::open_script(const FileChoice& script)
{
    if (level_open() && !level_->may_leave(script))
        return;
    std::optional<Message> error;
    {
        const Busy busy(view_);
        error = read_into_upper_box(script);
        // The script in place of the level: the lower box holds no result of the form's.
        if (!error && level_open()) {
            level_->leave();
            start_afresh();
            feed_level_moves();
        }
    }
    if (error)
        view_.show_error(*error);
}

void FormController::start_afresh()
{
    unfinished_.reset();
    made_.reset();
    lower_unsaved_ = false;
}

std::optional<Message> FormController::read_into_upper_box(const FileChoice& script)
{
    // Without a size (a pipe, a missing file) the reading decides.
    std::error_code no_size;
    const std::uintmax_t size = std::filesystem::file_size(script.path, no_size);
    if (!no_size && !view_.could_show(size))
        return Message{too_large_message(script.shown, size)};
    ScriptText read = read_script_text(script.path, read_hook_);
    if (read.failure != FileFailure::none)
        return Message{file_failure_message(read.failure, script.shown, read.nul_line)};
    // Opening the text the box already holds keeps its caret, undo and marks.
    if (view_.box_bytes(Box::upper) != read.text && !view_.fill_box(Box::upper, std::move(read.text)))
        return refused_by_box();
    opened_.opened(script.path, read.identity);
    opened_name_ = {script.path, script.shown};
    if (map_)
        map_->script_opened();
    std::error_code no_folder;
    opened_folder_ = std::filesystem::absolute(script.path, no_folder).parent_path();
    save_in_opened_folder_ = !same_place(opened_folder_, save_folder_);
    return std::nullopt;
}

void FormController::typed_unmappable(Box box, std::size_t line, char32_t character)
{
    view_.show_error(unmappable(box_line_place(box, line), character));
}

void FormController::shift_into_lower_box()
{
    if (level_open()) {
        level_->start();
        feed_level_moves();
        return;
    }
    const auto plan = read_start_plan(view_);
    if (!plan)
        return;
    // The upper box's own bytes, not a copy: the shift only reads them.
    const std::string_view source = view_.box_bytes(Box::upper);
    ResultOrigin origin{opened_name_, 0, StartInputs::read(view_)};
    ShiftResult result;
    bool filled = false;
    std::vector<std::size_t> changed;
    {
        const Busy busy(view_);
        origin.upper_hash = content_hash(source);
        result = shift_positions(source, *plan);
        // A window reports this fill as an edit of the box, before the state below is set.
        filled = view_.fill_box(Box::lower, std::move(result.text));
        // Found in the boxes, so that the result is not held twice meanwhile.
        if (filled)
            changed = text::changed_lines(source, view_.box_bytes(Box::lower));
        show_shift(result);
    }
    if (!filled) {
        view_.show_error(refused_by_box());
        return;
    }
    made_ = std::move(origin);
    lower_unsaved_ = true;
    view_.mark_lines(Box::lower, text::Mark::changed, std::move(changed));
    if (!result.failure) {
        unfinished_.reset();
        mark_failing_line();
        if (map_)
            map_->shifted(view_.box_bytes(Box::lower));
        // The result stands; what it left as it was must not pass unseen.
        std::string left = left_as_they_are_message(result.left_positions, result.left_headings);
        if (!left.empty())
            view_.show_error(Message::warning_of(std::move(left)));
        return;
    }
    const ShiftFailure& failure = *result.failure;
    const std::optional<Field> field = failure.given ? std::optional(field_of(*failure.given)) : std::nullopt;
    unfinished_ = Unfinished{failure.line, field};
    mark_failing_line();
    if (field)
        view_.focus_field(*field);
    else
        view_.select_line(failure.line);
    view_.show_error({failure.message, true,
        field ? failing_field_place(row_of(*field).caption) : failing_line_place(failure.line)});
}

// The upper box marks the line the last "Start" failed at; none once one
// succeeded, or when a field was at fault.
void FormController::mark_failing_line()
{
    std::vector<std::size_t> failing;
    if (unfinished_ && !unfinished_->field)
        failing.push_back(unfinished_->line);
    view_.mark_lines(Box::upper, text::Mark::failing, std::move(failing));
}

void FormController::show_shift(const ShiftResult& result)
{
    const std::optional<std::string>* echoes[] = {&result.echo_x, &result.echo_y, &result.echo_z};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (*echoes[axis])
            view_.set_field_text(echo_fields[axis], **echoes[axis]);
    }
    if (result.working_text) {
        working_text_ = *result.working_text;
        view_.set_title(working_text_);
    }
}

void FormController::inputs_changed()
{
    std::optional<PivotTexts> centre;
    if (view_.area_ticked()) {
        if (const std::optional<CornerTexts> corners = mapped_texts(view_, corner_fields))
            centre = centre_texts(*corners, view_.decimal_separator());
    }
    for (std::size_t axis = 0; axis < pivot_fields.size(); ++axis)
        view_.set_field_placeholder(pivot_fields[axis], centre ? (*centre)[axis] : std::string());
    if (map_)
        map_->area_changed();
}

void FormController::option_changed(Option option)
{
    const bool ticked = option == Option::area ? view_.area_ticked() : view_.whole_map_ticked();
    const Option other = option == Option::area ? Option::whole_map : Option::area;
    const bool other_ticked = other == Option::area ? view_.area_ticked() : view_.whole_map_ticked();
    if (ticked && other_ticked)
        view_.untick(other);
    inputs_changed();
}

void FormController::lower_box_edited()
{
    // A level's fills and edits are the level's: they leave nothing of the form's unsaved.
    if (level_open()) {
        level_->lower_box_edited();
        if (map_)
            map_->lower_box_edited();
        return;
    }
    unfinished_.reset();
    made_.reset();
    lower_unsaved_ = true;
    if (map_)
        map_->lower_box_edited();
}

bool FormController::may_close()
{
    if (level_ && !level_->may_leave())
        return false;
    return !lower_unsaved_ || view_.ask_yes_no(unsaved_close_question);
}

void FormController::open_chosen_folder()
{
    if (!level_)
        return;
    if (const std::optional<FileChoice> folder = level_view_->ask_folder_to_open())
        open_folder(*folder);
}

void FormController::open_folder(const FileChoice& folder)
{
    if (!level_)
        return;
    // A level fills both boxes; one already open left nothing of the form's unsaved.
    if (!level_open() && lower_unsaved_ && !view_.ask_yes_no(unsaved_result_question(folder.shown)))
        return;
    if (!level_->open_folder(folder))
        return;
    start_afresh();
    if (map_)
        map_->script_opened();
    feed_level_moves();
}

void FormController::choose_script(std::size_t row)
{
    if (!level_open())
        return;
    level_->choose_script(row);
    feed_level_moves();
}

void FormController::tick_script(std::size_t row, bool ticked)
{
    if (!level_open())
        return;
    level_->tick_script(row, ticked);
    feed_level_moves();
}

void FormController::undo()
{
    if (!level_)
        return;
    level_->undo();
    feed_level_moves();
}

// The map's layers follow the level, and it draws the chosen script's moves
// once "Start" has moved the level.
void FormController::feed_level_moves()
{
    if (!map_)
        return;
    map_->level_changed(level_open() ? level_->level() : nullptr, level_->chosen());
    if (level_open() && level_->chosen() && level_->level()->script(*level_->chosen()).moved)
        map_->shifted(view_.box_bytes(Box::lower));
}

// Whether the lower box is to be saved: asked first when the form no longer
// shows what its result was made from.
bool FormController::origin_confirmed()
{
    if (!made_)
        return true;
    const auto question = changed_since_question(
        *made_, opened_name_, content_hash(view_.box_bytes(Box::upper)), StartInputs::read(view_));
    return !question || view_.ask_yes_no(*question);
}

// Whether a result "Start" left unfinished is to be saved all the same.
bool FormController::save_confirmed()
{
    if (!unfinished_)
        return true;
    const auto& field = unfinished_->field;
    return view_.ask_yes_no(unfinished_save_question(
        field ? std::optional(row_of(*field).caption) : std::nullopt, unfinished_->line));
}

void FormController::save_lower_box()
{
    if (level_open()) {
        level_->save();
        feed_level_moves();
        return;
    }
    if (!origin_confirmed() || !save_confirmed())
        return;
    const auto target
        = view_.ask_file_to_save(save_in_opened_folder_ ? opened_folder_ : std::filesystem::path());
    if (!target)
        return;
    std::error_code no_folder;
    save_folder_ = std::filesystem::absolute(target->path, no_folder).parent_path();
    save_in_opened_folder_ = false;
    SaveOutcome outcome;
    {
        const Busy busy(view_);
        outcome = opened_.save(target->path, view_.box_bytes(Box::lower));
    }
    if (outcome.failure != FileFailure::none)
        view_.show_error({save_failure_message(outcome, target->shown)});
    else
        lower_unsaved_ = false;
}

} // namespace kelvadrin::form
