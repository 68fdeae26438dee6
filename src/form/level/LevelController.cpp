/*
 * Keeps one level and the views of it in step, from opening a folder through moving and saving its
 * scripts to putting them back. read_level() fills level_, start() applies the plan to it, save()
 * and undo() have it write files, and after each the list and boxes are drawn again from level_.
 * The boxes show one script at a time, chosen_; moving and saving work from level_, so an edit
 * made in a box is asked about and not used. row_of() picks a row's text from level_, failed_ and
 * saved_texts_, which therefore have to be up to date before show_rows() runs.
 */
#include "LevelController.h"

#include "Busy.h"
#include "ChangedLines.h"
#include "ContentHash.h"
#include "FormTexts.h"
#include "LevelMap.h"
#include "StartPlan.h"
#include "lines.h"
#include "number_write.h"
#include "script_writer.h"

#include <algorithm>
#include <utility>

namespace kelvadrin::form {
namespace {

// A script's text as a box holds it, every line break made CR LF, as
// "Öffnen" loads it.
std::string box_text(const LevelScript& script)
{
    // A script that could not be read gives an empty text, so choosing it empties the upper box
    // instead of leaving the previous script there.
    return script.readable() ? normalize_line_breaks(script.bytes) : std::string();
}

// Why a script cannot take part, in the file library's words.
std::string unopened_text(const LevelScript& script)
{
    // Looked at before the failure, because this message needs the script's size and the other one
    // the line in nul_line.
    if (script.too_large)
        return too_large_message(script.name, script.size);
    return file_failure_message(script.failure, script.name, script.nul_line);
}

// A box that lacks the memory for a text keeps its own.
Message refused_by_box()
{
    return {std::string(memo_capacity_message), true};
}

Message with_half_done(const BatchSaved& saved)
{
    return {saved.half_done.empty() ? saved.message : saved.message + "\n" + saved.half_done};
}

} // namespace

LevelController::LevelController(FormView& form, LevelView& view)
    : form_(form)
    , view_(view)
{
}

void LevelController::open_chosen_folder()
{
    if (const std::optional<FileChoice> folder = view_.ask_folder_to_open())
        open_folder(*folder);
}

bool LevelController::open_folder(const FileChoice& folder)
{
    if (!may_leave(folder))
        return false;
    // A message does not mean that nothing was opened: read_level() also returns one when some
    // scripts could not be read. Only the count tells whether the level was replaced.
    const std::size_t opened_before = levels_opened_;
    std::optional<Message> message;
    {
        // The scope ends Busy before an error box waits for the user.
        const Busy busy(form_);
        message = read_level(folder);
    }
    if (message)
        form_.show_error(*message);
    return levels_opened_ != opened_before;
}

// The folder's scripts in place of the level before, if it has any; what
// could not be opened, or why nothing was.
std::optional<Message> LevelController::read_level(const FileChoice& folder)
{
    // Read into a local, so that a folder that cannot be opened or holds no script returns with
    // level_, the list and the boxes untouched.
    Level read = Level::open(folder.path, [this](std::uint64_t size) { return form_.could_show(size); });
    if (!read.opened())
        return Message{cannot_open_folder_message(folder.shown)};
    std::vector<std::string> problems;
    for (const FolderProblem& problem : read.problems())
        problems.push_back(problem.message);
    for (const LevelScript& script : read.scripts()) {
        if (!script.readable())
            problems.push_back(unopened_text(script));
    }
    if (read.scripts().empty()) {
        std::string text = empty_level_message(folder.shown);
        for (const std::string& problem : problems)
            text += "\n" + problem;
        return Message{text};
    }
    // The level before is gone from here on, and with it what undo() could have put back; hence
    // enable_undo(false) below.
    level_ = std::move(read);
    ++levels_opened_;
    shown_ = true;
    started_with_.reset();
    failed_.reset();
    // One entry for each script has to exist before show_rows(), since row_of() indexes this list
    // by script.
    saved_texts_.assign(level_->scripts().size(), {});
    show_rows();
    view_.enable_undo(false);
    // The first script that takes part, else the first.
    std::size_t first = 0;
    // With takes_part false, false, true this stops at 2. If no script takes part it runs to the
    // end and falls back to 0, which exists because an empty level has returned above.
    while (first < level_->scripts().size() && !level_->script(first).takes_part)
        ++first;
    if (first == level_->scripts().size())
        first = 0;
    chosen_.reset();
    // The level stays open even if a box refuses its text: levels_opened_ has been raised already,
    // so open_folder() returns true.
    if (!show_chosen(first))
        return refused_by_box();
    if (problems.empty())
        return std::nullopt;
    return Message{not_all_opened_message(folder.shown, problems)};
}

ScriptRow LevelController::row_of(std::size_t script) const
{
    const LevelScript& one = level_->script(script);
    ScriptRow row{one.name, {}, one.takes_part, one.readable() && one.placed.any()};
    // The first state that holds decides the text: unreadable, failed in the last "Start", moved
    // and waiting to be saved, saved, and otherwise what the script places. A new result thus
    // hides the text of an earlier save.
    if (!one.readable())
        row.counts = unopened_text(one);
    else if (failed_ && failed_->first == script)
        row.counts = failed_text(failed_->second);
    else if (one.moved)
        row.counts = moved_text(*one.moved, area_, whole_map_, turned_);
    else if (!saved_texts_[script].empty())
        row.counts = saved_texts_[script];
    else
        row.counts = placed_text(one.placed);
    return row;
}

void LevelController::show_rows()
{
    std::vector<ScriptRow> rows;
    for (std::size_t i = 0; i < level_->scripts().size(); ++i)
        rows.push_back(row_of(i));
    view_.show_scripts(std::move(rows));
}

// The row's script in the upper box, its result (if "Start" made one) in the
// lower box with the changed lines marked; false when a box lacks the memory.
bool LevelController::show_chosen(std::size_t row)
{
    // Set before choose_row(): should the view report that selection back through choose_script(),
    // the row already equals chosen_ and the boxes are not filled a second time.
    chosen_ = row;
    view_.choose_row(row);
    const LevelScript& script = level_->script(row);
    std::string upper = box_text(script);
    // Taken before the text is moved into the box. start() compares it with the box's bytes to
    // notice an edit.
    const std::uint64_t hash = content_hash(upper);
    std::string lower = script.moved ? box_result(*script.moved) : std::string();
    if (!form_.fill_box(Box::upper, std::move(upper)) || !form_.fill_box(Box::lower, std::move(lower)))
        return false;
    upper_hash_ = hash;
    lower_result_ = script.moved.has_value();
    // Cleared after the fill, because a fill also reaches lower_box_edited(). Cleared earlier, a
    // result just shown would count as edited by hand.
    lower_edited_ = false;
    std::vector<std::size_t> failing;
    if (failed_ && failed_->first == row)
        failing.push_back(failed_->second);
    form_.mark_lines(Box::upper, text::Mark::failing, std::move(failing));
    // Both texts are read back from the boxes, as the strings above have been moved from.
    if (lower_result_)
        form_.mark_lines(Box::lower, text::Mark::changed,
            text::changed_lines(form_.box_bytes(Box::upper), form_.box_bytes(Box::lower)));
    return true;
}

void LevelController::choose_script(std::size_t row)
{
    // Choosing the row already shown does nothing, so edits in the boxes survive a second click on
    // it.
    if (level_ && shown_ && row < level_->scripts().size() && chosen_ != row && !show_chosen(row))
        form_.show_error(refused_by_box());
}

void LevelController::tick_script(std::size_t row, bool ticked)
{
    if (!level_ || !shown_ || row >= level_->scripts().size())
        return;
    // Results made for other scripts go; so does the lower box's.
    const bool had_results = level_->moved();
    level_->set_takes_part(row, ticked);
    // Without results a tick changes no other row and nothing in the boxes, so one row is drawn
    // anew and the boxes are left alone. had_results has to be asked before set_takes_part(),
    // which drops the results.
    if (!had_results) {
        view_.show_script(row, row_of(row));
        return;
    }
    show_rows();
    if (chosen_ && !show_chosen(*chosen_))
        form_.show_error(refused_by_box());
}

void LevelController::start()
{
    if (!level_ || !shown_)
        return;
    const std::optional<ShiftPlan> plan = read_start_plan(form_);
    if (!plan)
        return;
    // The level is moved from its scripts and not from the box, so an edit would be left out
    // without a word. Up to level_->start() a return leaves the level and the results of an
    // earlier run as they were.
    if (chosen_ && content_hash(form_.box_bytes(Box::upper)) != upper_hash_
        && !form_.ask_yes_no(upper_edited_question))
        return;
    bool any = false;
    for (const LevelScript& script : level_->scripts())
        any = any || script.takes_part;
    if (!any) {
        form_.show_error({std::string(none_takes_part_message)});
        return;
    }
    // Read before the run but kept in started_with_ only if it succeeds; save_confirmed() compares
    // them with the fields as they stand then.
    const StartInputs inputs = StartInputs::read(form_);
    std::optional<LevelFailure> failure;
    bool shown = false;
    {
        const Busy busy(form_);
        failure = level_->start(*plan);
        // This, the three flags and failed_ are all read by row_of(), so they are set before
        // show_rows(). The flags outlive the call because save() words the same results again.
        saved_texts_.assign(level_->scripts().size(), {});
        area_ = plan->area().has_value();
        whole_map_ = plan->whole_map();
        turned_ = plan->turn() != nullptr;
        failed_.reset();
        // A field at fault fails at no line of its own.
        if (failure && !failure->failure.given)
            failed_.emplace(failure->script, failure->failure.line);
        show_rows();
        // After a failure the failing script is shown whichever row was chosen, so that
        // select_line() below finds its line in the right text.
        shown = show_chosen(failure ? failure->script : chosen_.value_or(0));
        if (failure) {
            show_working(failure->echoes, failure->working_text, plan->separator());
        } else {
            // The last line worked on is the last script's.
            const auto scripts = level_->scripts();
            const auto last = std::find_if(scripts.rbegin(), scripts.rend(),
                [](const LevelScript& script) { return script.moved.has_value(); });
            if (last != scripts.rend())
                show_working(last->moved->echoes, last->moved->working_text, plan->separator());
        }
    }
    if (!shown)
        form_.show_error(refused_by_box());
    if (!failure) {
        started_with_ = inputs;
        // What the scripts left as they were must not pass unseen.
        std::vector<std::string> left;
        for (const LevelScript& script : level_->scripts()) {
            if (!script.moved)
                continue;
            // Each place names its script, because one warning covers the whole level.
            const std::vector<std::string> places
                = left_as_they_are(script.moved->left_positions, script.moved->left_headings,
                    [&](std::size_t line) { return script_line_place(script.name, line); });
            left.insert(left.end(), places.begin(), places.end());
        }
        if (!left.empty())
            form_.show_error(Message::warning_of(left_as_they_are_message(left)));
        return;
    }
    started_with_.reset();
    const ShiftFailure& why = failure->failure;
    // A number the user typed is at fault, not the line where it was first read.
    if (why.given) {
        const Field field = field_of(*why.given);
        form_.focus_field(field);
        // The qualification is needed: inside the class, plain row_of would find the member that
        // makes a list row.
        form_.show_error({why.message, true, failing_field_place(form::row_of(field).caption)});
        return;
    }
    form_.select_line(why.line);
    form_.show_error({why.message, true, script_line_place(level_->script(failure->script).name, why.line)});
}

void LevelController::show_working(const std::array<std::optional<double>, 3>& echoes,
    const std::optional<std::string>& working_text, char separator)
{
    // An axis without an echo keeps its field's text, and without a working text the title stays.
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (echoes[axis])
            form_.set_field_text(echo_fields[axis], write_number(*echoes[axis], separator));
    }
    if (working_text)
        form_.set_title(*working_text);
}

bool LevelController::save_confirmed(const std::vector<std::size_t>& changed)
{
    // Empty after a failed "Start" or an undo; then there are no inputs to compare and this
    // question is skipped. The first "no" among the questions ends the save.
    if (started_with_) {
        const ResultOrigin made{{}, 0, *started_with_};
        const std::optional<std::string> question
            = changed_since_question(made, {}, 0, StartInputs::read(form_));
        if (question && !form_.ask_yes_no(*question))
            return false;
    }
    if (lower_result_ && lower_edited_ && !form_.ask_yes_no(lower_edited_question))
        return false;
    LevelChange change{changed.size(), 0, 0, 0, 0};
    for (const std::size_t i : changed) {
        const ShiftCounts& counts = level_->script(i).moved->counts;
        // Declarations are counted as objects: 10 shifted lines and 2 shifted declarations are
        // asked about as 12 objects. The indices have to come from level_->changed(), as each
        // script's result is read unchecked.
        change.objects += counts.shifted_lines + counts.shifted_declarations;
        change.area_points += counts.shifted_area_points;
        change.sounds += counts.shifted_sound_positions;
    }
    // Counted over the whole level and not just the changed scripts, since the user is told what
    // stays behind.
    for (const LevelScript& script : level_->scripts())
        change.unopened += script.readable() ? 0U : 1U;
    return form_.ask_yes_no(save_question(change));
}

void LevelController::save()
{
    if (!level_ || !shown_)
        return;
    const std::vector<std::size_t> changed = level_->changed();
    if (changed.empty()) {
        form_.show_error({std::string(nothing_to_save_message)});
        return;
    }
    if (!save_confirmed(changed))
        return;
    std::vector<std::string> texts(level_->scripts().size());
    // Worded before save() runs, so the text does not depend on the results outliving it.
    for (const std::size_t i : changed)
        texts[i] = saved_text(moved_text(*level_->script(i).moved, area_, whole_map_, turned_));
    LevelSaved saved;
    {
        const Busy busy(form_);
        saved = level_->save();
        // Only the first saved.written entries were written. With scripts 0, 2, 5 and written 2,
        // rows 0 and 2 get their saved text and 5 keeps what it had. This has to precede
        // after_writing(), which draws the rows.
        for (std::size_t k = 0; k < saved.written; ++k)
            saved_texts_[saved.scripts[k]] = std::move(texts[saved.scripts[k]]);
        after_writing(saved, false);
    }
    if (saved.batch.failure != FileFailure::none)
        form_.show_error(with_half_done(saved.batch));
}

bool LevelController::can_undo() const
{
    // Does not ask shown_: leave() keeps level_, so a save can still be undone once the list is
    // gone.
    return level_ && !level_->undoable().empty();
}

void LevelController::undo()
{
    if (!can_undo())
        return;
    if (!form_.ask_yes_no(undo_question(level_->undoable().size())))
        return;
    LevelSaved undone;
    {
        const Busy busy(form_);
        undone = level_->undo();
        // If no file was put back, the saved texts and started_with_ still describe the level and
        // stay.
        if (undone.written > 0) {
            saved_texts_.assign(level_->scripts().size(), {});
            started_with_.reset();
        }
        after_writing(undone, true);
    }
    if (undone.batch.failure != FileFailure::none)
        form_.show_error(with_half_done(undone.batch));
}

// After a save or an undo wrote some scripts: the list anew, and the upper
// box holds the chosen script as its file does now; once put back, the
// lower box holds no result.
void LevelController::after_writing(const LevelSaved& written, bool put_back)
{
    // Done before the return below, because undo() also runs when no list is shown and its button
    // still has to follow.
    view_.enable_undo(can_undo());
    if (!shown_ || written.written == 0)
        return;
    show_rows();
    const auto end = written.scripts.begin() + static_cast<std::ptrdiff_t>(written.written);
    if (!chosen_ || std::find(written.scripts.begin(), end, *chosen_) == end)
        return;
    std::string upper = box_text(level_->script(*chosen_));
    const std::uint64_t hash = content_hash(upper);
    // The hash follows only a text the box took. Without the new hash, start() would take the
    // rewritten text for an edit by the user.
    if (form_.fill_box(Box::upper, std::move(upper)))
        upper_hash_ = hash;
    if (put_back)
        (void)form_.fill_box(Box::lower, {});
    // After a save the lower box keeps its text, but it no longer counts as a result, so editing
    // it raises no question at the next save.
    lower_result_ = false;
}

void LevelController::lower_box_edited()
{
    lower_edited_ = true;
}

bool LevelController::unsaved() const
{
    return level_ && shown_ && !level_->changed().empty();
}

bool LevelController::may_leave(const std::optional<FileChoice>& script)
{
    // Only asks. Dropping the level's list and results is left to leave(), or to read_level() when
    // another level replaces it.
    if (!unsaved())
        return true;
    return form_.ask_yes_no(leave_question(
        script ? std::optional<std::string_view>(script->shown) : std::optional<std::string_view>()));
}

void LevelController::leave()
{
    if (!shown_)
        return;
    // Cleared before the list is emptied, so that a row event raised by show_scripts() finds no
    // level shown and is ignored. level_ itself stays for undo().
    shown_ = false;
    chosen_.reset();
    level_->drop_results();
    view_.show_scripts({});
}

} // namespace kelvadrin::form
