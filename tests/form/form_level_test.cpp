// The form's routing while a level is open, against windows with no toolkit:
// which rules "Start", "Speichern", "Öffnen", closing and "Rückgängig" reach,
// and which questions each asks, in which order.
#include "FakeLevelView.h"
#include "FakeView.h"
#include "FormController.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kelvadrin::form::test {
namespace {

namespace fs = std::filesystem;
using kelvadrin::test::file_contents;
using kelvadrin::test::put_file;

const std::string statics = "StaticObjects.con";
const std::string leave_for_script
    = "Die verschobene Ebene ist nicht gespeichert. Trotzdem „Einzeln.con“ öffnen?";
const std::string leave_to_close = "Die verschobene Ebene ist nicht gespeichert. Trotzdem schließen?";
const std::string unsaved_result = "Das Ergebnis unten ist nicht gespeichert. Trotzdem „Tannenfeld“ öffnen?";

// A form with a level's list, its offsets typed.
struct Window {
    Window()
    {
        view.lower_box_changed = [this] { form.lower_box_edited(); };
        view.field(Field::offset_x) = "100";
        view.field(Field::offset_y) = "0";
        view.field(Field::offset_z) = "50";
    }
    FakeView view;
    FakeLevelView list;
    FormController form{view, "Kelvadrin", nullptr, &list};
};

class FormLevel : public testing::Test {
public: // the rows of a table set the form up
    void SetUp() override
    {
        fs::copy(KELVADRIN_LEVEL_FIXTURE, level_path, fs::copy_options::recursive);
        put_file(folder_ / "Einzeln.con", "Object.absolutePosition 1/2/3\r\n");
    }

    FileChoice level() const { return {level_path, "Tannenfeld"}; }
    FileChoice single() const { return {folder_ / "Einzeln.con", "Einzeln.con"}; }
    std::string fixture(const std::string& name) const
    {
        return file_contents(fs::path(KELVADRIN_LEVEL_FIXTURE) / name);
    }
    std::string in_level(const std::string& name) const { return file_contents(level_path / name); }
    // Opened and moved, not saved.
    void moved() { moved(*window_); }
    void moved(Window& window)
    {
        window.form.open_folder(level());
        ASSERT_TRUE(window.form.level_open());
        window.form.shift_into_lower_box();
        ASSERT_TRUE(window.view.errors.empty()) << window.view.errors.front();
    }

    kelvadrin::test::TempFolder folder_;
    const fs::path level_path = folder_ / "Tannenfeld";
    std::unique_ptr<Window> window_ = std::make_unique<Window>();
    // The window's parts, as the tests name them.
    FakeView& view_ = window_->view;
    FakeLevelView& list_ = window_->list;
    FormController& form_ = window_->form;
};

// Without a level, "Start" and "Speichern" are the form's; with one, the
// level's: no save dialog, one question, every changed script over itself.
TEST_F(FormLevel, StartAndSaveAreTheLevelsWhileOneIsOpen)
{
    moved();
    EXPECT_NE(list_.rows[6].counts.find("verschoben"), std::string::npos) << list_.rows[6].counts;
    view_.answers = {true};
    form_.save_lower_box();
    EXPECT_TRUE(view_.errors.empty()) << view_.errors.front();
    EXPECT_TRUE(view_.save_dialog_folders.empty());
    ASSERT_EQ(view_.questions.size(), 1U);
    EXPECT_NE(view_.questions[0].find("über sich selbst speichern?"), std::string::npos);
    EXPECT_NE(in_level(statics), fixture(statics));
    EXPECT_TRUE(list_.undo_enabled);
    // The level's fills left nothing of the form's unsaved: closing asks nothing.
    view_.questions.clear();
    EXPECT_TRUE(form_.may_close());
    EXPECT_TRUE(view_.questions.empty());
}

// Leaving a level moved and not saved asks first, by the way it is left.
TEST_F(FormLevel, LeavingAMovedLevelAsks)
{
    struct Case {
        const char* name;
        std::function<void(FormLevel&, Window&)> leave;
        std::deque<bool> answers;
        std::vector<std::string> questions;
        bool level_stays;
    };
    const Case cases[] = {
        {"a script opened, Nein", [](FormLevel& f, Window& w) { w.form.open_script(f.single()); }, {false},
            {leave_for_script}, true},
        {"a script opened, Ja", [](FormLevel& f, Window& w) { w.form.open_script(f.single()); }, {true},
            {leave_for_script}, false},
        {"a script chosen in the dialog, Nein",
            [](FormLevel& f, Window& w) {
                w.view.files_chosen = {f.single()};
                w.form.open_chosen_script();
            },
            {false}, {leave_for_script}, true},
        {"closing, Nein", [](FormLevel&, Window& w) { EXPECT_FALSE(w.form.may_close()); }, {false},
            {leave_to_close}, true},
        {"closing, Ja", [](FormLevel&, Window& w) { EXPECT_TRUE(w.form.may_close()); }, {true},
            {leave_to_close}, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Window w;
        moved(w);
        w.view.answers = row.answers;
        row.leave(*this, w);
        EXPECT_EQ(w.view.questions, row.questions);
        EXPECT_EQ(w.form.level_open(), row.level_stays);
        EXPECT_EQ(w.list.list_shown, row.level_stays);
        EXPECT_EQ(in_level(statics), fixture(statics));
        if (row.level_stays)
            continue;
        EXPECT_EQ(w.view.upper, "Object.absolutePosition 1/2/3\r\n");
        // The level's result left in the lower box is nothing the form must ask about.
        w.view.questions.clear();
        EXPECT_TRUE(w.form.may_close());
        EXPECT_TRUE(w.view.questions.empty());
        // "Start" is the form's again.
        w.form.shift_into_lower_box();
        EXPECT_EQ(w.view.lower, "Object.absolutePosition 101/2/53\r\n");
    }
}

// Opening a level replaces both boxes: a result of the form's not saved asks
// first, naming the folder; "Nein" keeps everything.
TEST_F(FormLevel, OpeningALevelOverAnUnsavedResultAsks)
{
    struct Case {
        const char* name;
        bool result_unsaved;
        bool through_dialog;
        std::deque<bool> answers;
        std::vector<std::string> questions;
        bool opens;
    };
    const Case cases[] = {
        {"nothing unsaved", false, false, {}, {}, true},
        {"unsaved, Nein", true, false, {false}, {unsaved_result}, false},
        {"unsaved, Ja", true, false, {true}, {unsaved_result}, true},
        {"unsaved, the dialog answered, Nein", true, true, {false}, {unsaved_result}, false},
        {"the dialog cancelled", true, true, {}, {}, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        FakeView view;
        FakeLevelView list;
        FormController form{view, "Kelvadrin", nullptr, &list};
        view.lower_box_changed = [&] { form.lower_box_edited(); };
        view.field(Field::offset_x) = "1";
        view.field(Field::offset_y) = "0";
        view.field(Field::offset_z) = "0";
        form.open_script(single());
        if (row.result_unsaved)
            form.shift_into_lower_box();
        view.answers = row.answers;
        if (row.through_dialog) {
            if (!row.answers.empty())
                list.folders_chosen = {level()};
            form.open_chosen_folder();
        } else {
            form.open_folder(level());
        }
        EXPECT_EQ(view.questions, row.questions);
        EXPECT_EQ(form.level_open(), row.opens);
        if (!row.opens) {
            EXPECT_EQ(view.upper, "Object.absolutePosition 1/2/3\r\n");
            continue;
        }
        EXPECT_EQ(view.upper, fixture("GameModes/conquest/16/GamePlayObjects.con"));
        // Closing asks nothing: the form's result is gone, the level not moved.
        view.questions.clear();
        EXPECT_TRUE(form.may_close());
        EXPECT_TRUE(view.questions.empty());
    }
}

// The list's rows reach the rules: a row chosen fills the boxes, a row
// unticked takes no part in "Start".
TEST_F(FormLevel, RowsChosenAndTicked)
{
    form_.open_folder(level());
    form_.choose_script(6);
    EXPECT_EQ(list_.chosen, 6U);
    EXPECT_EQ(view_.upper, fixture(statics));
    form_.tick_script(6, false);
    EXPECT_FALSE(list_.rows[6].ticked);
    form_.shift_into_lower_box();
    EXPECT_EQ(list_.rows[6].counts, "4 Objekte");
    EXPECT_EQ(view_.lower, "");
    form_.choose_script(5);
    EXPECT_NE(view_.lower, "");
}

// "Rückgängig" puts the level back, also once a single script was opened in its place.
TEST_F(FormLevel, UndoAfterTheListHasGone)
{
    moved();
    view_.answers = {true};
    form_.save_lower_box();
    ASSERT_NE(in_level(statics), fixture(statics));
    form_.open_script(single());
    ASSERT_FALSE(list_.list_shown);
    EXPECT_TRUE(list_.undo_enabled);
    view_.answers = {true};
    form_.undo();
    EXPECT_TRUE(view_.errors.empty()) << view_.errors.front();
    EXPECT_EQ(in_level(statics), fixture(statics));
    EXPECT_FALSE(list_.undo_enabled);
    // The single script's boxes are as they were.
    EXPECT_EQ(view_.upper, "Object.absolutePosition 1/2/3\r\n");
}

// A form without a level's view opens no folder.
TEST_F(FormLevel, AFormWithoutALevelViewOpensNoFolder)
{
    FakeView view;
    FormController form{view, "Kelvadrin"};
    form.open_folder(level());
    EXPECT_FALSE(form.level_open());
    EXPECT_EQ(form.level(), nullptr);
    EXPECT_EQ(view.upper, "Memo1\r\n");
}

} // namespace
} // namespace kelvadrin::form::test
