// A level's rules against a window with no toolkit, on copies of a made-up
// level folder: what the list and the boxes show, where a failure points,
// the questions before a save, an undo or leaving, and what reaches the
// files.
#include "FakeLevelView.h"
#include "FakeView.h"
#include "LevelController.h"
#include "ShiftTool.h"
#include "TempFolder.h"
#include "lines.h"
#include "shift.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>

namespace kelvadrin::form::test {
namespace {

namespace fs = std::filesystem;
using kelvadrin::test::file_contents;
using kelvadrin::test::put_file;

// The first script in the list, and so the one chosen when the level opens; many tests compare the
// upper box with it.
const std::string farm16 = "GameModes/conquest/16/GamePlayObjects.con";
const std::string farm32 = "GameModes/conquest/32/GamePlayObjects.con";

// The rows in the order the level lists them.
enum Row : std::size_t { conquest16, conquest32, skirmish16, init, overgrowth, sounds, statics };

// Runs the controller on real files in a temporary folder, with fakes for the window and the list.
// Members are built in the order they are declared, which matters here: level_path needs folder_,
// and level_ takes references to view_ and list_.
class LevelForm : public ::testing::Test {
public: // the rows of a table set the form up
    void SetUp() override
    {
        // Tests save over these files, so each works on its own copy and the fixture stays what
        // results are compared with.
        fs::copy(KELVADRIN_LEVEL_FIXTURE, level_path, fs::copy_options::recursive);
        view_.lower_box_changed = [this] { level_.lower_box_edited(); };
        set_fields("100", "0", "50");
    }

    void set_fields(const std::string& x, const std::string& y, const std::string& z)
    {
        view_.field(Field::offset_x) = x;
        view_.field(Field::offset_y) = y;
        view_.field(Field::offset_z) = z;
    }
    // The farm of the made-up level, with its sounds.
    void set_farm()
    {
        // Spans x from 300 to 420 and z from -260 to -140. Without a call to this, the tests start
        // with no area and "Start" is not limited to one.
        view_.area = true;
        view_.field(Field::corner_x1) = "300";
        view_.field(Field::corner_z1) = "-260";
        view_.field(Field::corner_x2) = "420";
        view_.field(Field::corner_z2) = "-140";
    }
    void open() { level_.open_folder({level_path, "Tannenfeld"}); }
    std::string fixture(const std::string& name) const
    {
        return file_contents(fs::path(KELVADRIN_LEVEL_FIXTURE) / name);
    }
    std::string in_level(const std::string& name) const { return file_contents(level_path / name); }
    // Goes by the list of scripts the controller holds, so a level must have been opened before;
    // it may have been left since, as long as the controller still keeps it for "Rückgängig".
    void expect_as_the_fixture() const
    {
        for (const LevelScript& script : level_.level()->scripts())
            EXPECT_EQ(in_level(script.name), fixture(script.name)) << script.name;
    }
    // Opened, the farm moved, saved: five scripts changed.
    void moved_and_saved()
    {
        open();
        set_farm();
        level_.start();
        // One queued answer for the one question that save asks here.
        view_.answers = {true};
        level_.save();
        // A failed ASSERT ends this helper but not the test that called it.
        ASSERT_TRUE(view_.errors.empty()) << view_.errors.front();
        // Tests that go on from here compare the whole list of questions, so the one about saving
        // must not be in it.
        view_.questions.clear();
    }

    kelvadrin::test::TempFolder folder_;
    const fs::path level_path = folder_ / "Tannenfeld";
    FakeView view_;
    FakeLevelView list_;
    LevelController level_{view_, list_};
};

TEST_F(LevelForm, OpensAFolderAsALevel)
{
    open();
    ASSERT_TRUE(level_.is_open());
    EXPECT_TRUE(view_.errors.empty());
    // The two flags tell whether a row can be ticked and whether it is. Init.con has both off, as
    // it places nothing.
    const std::vector<ScriptRow> rows{
        {farm16, "3 Objekte, 4 Punkte des Kampfgebiets", true, true},
        {farm32, "4 Objekte, 4 Punkte des Kampfgebiets", true, true},
        {"GameModes/skirmish/16/GamePlayObjects.con", "2 Objekte", true, true},
        {"Init.con", "nichts zu verschieben", false, false},
        {"Overgrowth.con", "3 Objekte", true, true},
        {"Sounds.con", "2 Objekte, 2 Klänge", true, true},
        {"StaticObjects.con", "4 Objekte", true, true},
    };
    EXPECT_EQ(list_.rows, rows);
    EXPECT_EQ(list_.chosen, conquest16);
    EXPECT_EQ(view_.upper, fixture(farm16));
    EXPECT_EQ(view_.lower, "");
    // There is something to undo once a save has been made, not from opening alone.
    EXPECT_FALSE(list_.undo_enabled);
    // An LF-only script shows as "Öffnen" shows it.
    level_.choose_script(overgrowth);
    // The box holds the text with its line breaks normalized, so the raw file would not compare
    // equal.
    EXPECT_EQ(view_.upper, normalize_line_breaks(fixture("Overgrowth.con")));
    EXPECT_EQ(list_.chosen, overgrowth);
}

// What cannot be opened is said, and a level that has nothing to list stays
// unopened, the one before it as it was.
TEST_F(LevelForm, WhatCannotBeOpened)
{
    // Each row damages the folder in setup and then opens it. An empty errors or counts_of_statics
    // means that the row does not compare it.
    struct Case {
        const char* name;
        std::function<void(LevelForm&)> setup;
        bool opens;
        std::vector<std::string> errors;
        std::vector<std::string> counts_of_statics;
    };
    // The length is given because the text holds a NUL, at which a plain string constructor would
    // stop. It is 17 bytes for the first line and 7 for the second, 24 together.
    const std::string nul_script("Object.create A\r\nrem \0\r\n", 24);
    const Case cases[] = {
        {"a script that is no text",
            [&](LevelForm& f) { put_file(f.level_path / "StaticObjects.con", nul_script); }, true,
            {"Nicht alles in „Tannenfeld“ wurde geöffnet:\nCannot open file StaticObjects.con: line 2 holds "
             "a "
             "NUL byte, which no text script holds"},
            {"Cannot open file StaticObjects.con: line 2 holds a NUL byte, which no text script holds"}},
        {"scripts too large for the boxes", [](LevelForm& f) { f.view_.memory_for_any_script = false; }, true,
            {}, {}},
        {"no script",
            [](LevelForm& f) {
                // Folders exist and a file does too, but none is a .con script, so there is
                // nothing to list.
                fs::remove_all(f.level_path);
                fs::create_directories(f.level_path / "GameModes/conquest");
                put_file(f.level_path / "README.txt", "");
            },
            false, {"In „Tannenfeld“ und seinen Unterordnern liegt kein Skript (.con)"}, {}},
        {"no folder", [](LevelForm& f) { fs::remove_all(f.level_path); }, false,
            {"Cannot open folder Tannenfeld"}, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The row before may have emptied or removed the folder. It is cleared first because a
        // plain recursive copy fails on files that already exist.
        fs::remove_all(level_path);
        fs::copy(KELVADRIN_LEVEL_FIXTURE, level_path, fs::copy_options::recursive);
        // Fresh fakes drop the errors and the shown list of the row before, and with them the
        // callback and offsets from SetUp.
        view_ = FakeView();
        list_ = FakeLevelView();
        // A controller of the row's own, so that no level opened by an earlier row is still there.
        LevelController level(view_, list_);
        row.setup(*this);
        level.open_folder({level_path, "Tannenfeld"});
        EXPECT_EQ(level.is_open(), row.opens);
        EXPECT_EQ(list_.list_shown, row.opens);
        if (!row.errors.empty()) {
            EXPECT_EQ(view_.errors, row.errors);
        }
        if (!row.counts_of_statics.empty()) {
            EXPECT_EQ(list_.rows[statics].counts, row.counts_of_statics.front());
            // A script that could not be read stays in the list with the reason in place of its
            // counts, but cannot take part.
            EXPECT_FALSE(list_.rows[statics].tickable);
        }
        if (!row.opens) {
            // The text the fake view starts with: a level that does not open leaves the box alone.
            EXPECT_EQ(view_.upper, "Memo1\r\n");
        }
        // Holds for the rows that fail as well: the busy state must end on every way out of
        // opening.
        EXPECT_FALSE(view_.busy);
    }
}

// "Start" moves every script that takes part; the chosen one's result is
// what "Start" makes of the upper box alone, its moved lines marked.
TEST_F(LevelForm, StartMovesEveryScriptThatTakesPart)
{
    open();
    set_farm();
    level_.start();
    EXPECT_TRUE(view_.errors.empty());
    const ShiftPlan plan(
        OffsetTexts{"100", "0", "50"}, CornerTexts{"300", "-260", "420", "-140"}, false, ',');
    // The expected text comes from shifting the upper box directly, with the same offsets and
    // corners the fields hold.
    EXPECT_EQ(view_.lower, shift_positions(view_.upper, plan).text);
    // Marks count lines from zero, so these are the seventh and ninth lines of the box.
    EXPECT_EQ(view_.marked(Box::lower, text::Mark::changed), (std::vector<std::size_t>{6, 8}));
    EXPECT_EQ(list_.rows[sounds].counts, "1 Objekt verschoben, 1 außerhalb des Bereichs; 1 Klang verschoben");
    EXPECT_EQ(list_.rows[init].counts, "nichts zu verschieben");
    // Each row's numbers are those kelvadrin-shift -v gives for its script.
    std::vector<std::string> arguments{"--by", "100/0/50", "--within", "300/-260/420/-140", "-v"};
    std::ostringstream all_err;
    for (const LevelScript& script : level_.level()->scripts()) {
        std::istringstream in;
        std::ostringstream out, err;
        std::vector<std::string> one = arguments;
        one.push_back((level_path / script.name).string());
        ASSERT_EQ(cli::run(one, in, out, err), cli::exit_done);
        all_err << err.str();
    }
    const std::regex number("[0-9]+");
    // Picks out the runs of digits in order, so that texts worded differently can be compared by
    // their numbers. "1 Objekt verschoben, 1 außerhalb des Bereichs; 1 Klang verschoben" gives 1,
    // 1, 1.
    const auto numbers_in = [&](const std::string& text) {
        std::vector<std::string> found;
        for (auto at = std::sregex_iterator(text.begin(), text.end(), number); at != std::sregex_iterator();
             ++at)
            found.push_back(at->str());
        return found;
    };
    std::istringstream lines(all_err.str());
    std::size_t row = 0;
    for (std::string line; std::getline(lines, line); ++row) {
        // Rows that cannot be ticked say "nichts zu verschieben" and have no numbers to compare;
        // row still advances, to stay in step with the tool's lines.
        if (!list_.rows[row].tickable)
            continue;
        // Skips the path and the 6 characters of ".con: ". Digits in the path, such as the 16 in a
        // folder's name, would otherwise count as numbers.
        const std::string counts = line.substr(line.rfind(".con: ") + 6);
        EXPECT_EQ(numbers_in(list_.rows[row].counts), numbers_in(counts)) << list_.rows[row].name;
    }
    // The tool must have given exactly one line for each row, or the pairing by position above
    // would mean nothing.
    EXPECT_EQ(row, list_.rows.size());
    EXPECT_EQ(view_.title, "Object.rotation -45/0/0") << "the last line worked on, in the last script";
}

// "Drehung" turns a level's scripts as the opened script's, about the area's
// centre while the pivot is empty; with neither a pivot nor an area nothing
// moves.
TEST_F(LevelForm, StartTurnsEveryScriptThatTakesPart)
{
    open();
    set_farm();
    view_.field(Field::turn_angle) = "90";
    level_.start();
    // Objects without a rotation line turn their position only, and each is named.
    ASSERT_EQ(view_.errors.size(), 1U);
    // Places left as they are do not stop "Start": the message arrives among the errors but
    // flagged as a warning.
    EXPECT_EQ(view_.warnings, std::vector<bool>{true});
    // The script's name stands before the line number, since one message covers all scripts of the
    // level.
    EXPECT_TRUE(view_.errors.front().starts_with("„Start“ hat 10 Stellen gelassen, wie sie sind:\n„" + farm16
        + "“, Zeile 6: „CP_farm“ hat keine Zeile „Object.rotation“"))
        << view_.errors.front();
    // The second "Start" below must be seen to give one message of its own.
    view_.errors.clear();
    view_.warnings.clear();
    // Each row's counts begin with the numbers kelvadrin-shift -v gives for its script, turned too.
    for (std::size_t row = 0; row < list_.rows.size(); ++row) {
        if (!list_.rows[row].tickable)
            continue;
        std::istringstream in;
        std::ostringstream out, err;
        ASSERT_EQ(cli::run({"--turn", "90", "--by", "100/0/50", "--within", "300/-260/420/-140", "-v",
                               (level_path / list_.rows[row].name).string()},
                      in, out, err),
            cli::exit_done);
        // The counts are on the first line the tool writes; anything after it is left out of the
        // comparison.
        const std::string line = err.str().substr(0, err.str().find('\n'));
        const std::string told = line.substr(line.rfind(".con: "));
        const std::regex number("[0-9]+");
        std::vector<std::string> expected, shown;
        for (auto at = std::sregex_iterator(told.begin(), told.end(), number); at != std::sregex_iterator();
             ++at)
            expected.push_back(at->str());
        const std::string& counts = list_.rows[row].counts;
        for (auto at = std::sregex_iterator(counts.begin(), counts.end(), number);
             at != std::sregex_iterator(); ++at)
            shown.push_back(at->str());
        ASSERT_GE(shown.size(), expected.size()) << counts << " / " << told;
        // A row may go on with numbers the tool's line does not have. Cutting to the expected
        // length compares the beginning, and the check before makes sure this never lengthens the
        // list.
        shown.resize(expected.size());
        EXPECT_EQ(shown, expected) << counts << " / " << told;
        EXPECT_NE(counts.find("gedreht"), std::string::npos) << counts;
    }
    // No pivot is given, so the turn is about the area's centre: x (300 + 420) / 2 = 360 and z
    // (-260 - 140) / 2 = -200.
    const ShiftPlan plan(OffsetTexts{"100", "0", "50"}, CornerTexts{"300", "-260", "420", "-140"},
        TurnTexts{"90", std::nullopt}, false, ',');
    EXPECT_EQ(view_.lower, shift_positions(view_.upper, plan).text);
    // The same move without the turn must give another text, or the check above could pass with
    // the angle ignored.
    EXPECT_NE(view_.lower,
        shift_positions(view_.upper,
            ShiftPlan(OffsetTexts{"100", "0", "50"}, CornerTexts{"300", "-260", "420", "-140"}, false, ','))
            .text);

    // Without the area there is no centre to fall back on, so the empty pivot is now an error and
    // its first field gets the focus.
    view_.area = false;
    level_.start();
    EXPECT_EQ(view_.focused, Field::pivot_x);
    ASSERT_EQ(view_.errors.size(), 1U);
    EXPECT_TRUE(view_.errors.front().starts_with("„Drehung“ braucht einen Drehpunkt"))
        << view_.errors.front();
}

// A line that fails names its script and its line; that script is shown with
// the caret there, and no script keeps a result.
TEST_F(LevelForm, AFailureNamesTheScriptAndTheLine)
{
    // Put into the second script, not the one chosen on opening, so that the failure has to change
    // which script is shown.
    put_file(level_path / farm32, fixture(farm32) + "Object.absolutePosition 1,5x/40/-100\r\n");
    open();
    level_.start();
    const std::string line_failed = "„" + farm32 + "“, Zeile 14: '1,5x' is not a valid floating point value";
    EXPECT_EQ(view_.errors, std::vector<std::string>{line_failed});
    // The list follows the failure: the row chosen on opening was conquest16.
    EXPECT_EQ(list_.chosen, conquest32);
    EXPECT_EQ(view_.upper, fixture(farm32) + "Object.absolutePosition 1,5x/40/-100\r\n");
    EXPECT_EQ(view_.lower, "");
    // The caret counts from zero, so 13 is the "Zeile 14" of the message.
    EXPECT_EQ(view_.caret_line, 13U);
    EXPECT_EQ(view_.marked(Box::upper, text::Mark::failing), std::vector<std::size_t>{13});
    EXPECT_EQ(list_.rows[conquest32].counts, "„Start“ ist in Zeile 14 gescheitert");
    // This script comes earlier in the list and has no fault of its own, yet it goes back to its
    // counts from opening: one failure discards every result.
    EXPECT_EQ(list_.rows[conquest16].counts, "3 Objekte, 4 Punkte des Kampfgebiets");
    EXPECT_EQ(view_.title, "1,5x/40/-100");
    // With all results gone there is nothing to write, so save answers with a message and asks no
    // question.
    level_.save();
    EXPECT_EQ(view_.errors.back(), nothing_to_save_message);
    // An offset that is no number: its field gets the focus and is named, not the line it was first read at.
    set_fields("100", "x", "50");
    level_.start();
    // The fault is in what the user typed, so the focus goes to that field; all scripts share the
    // offsets.
    EXPECT_EQ(view_.focused, Field::offset_y);
    // Named by the field alone: no script's line.
    EXPECT_EQ(view_.errors,
        (std::vector<std::string>{line_failed, std::string(nothing_to_save_message),
            "Feld „Wert 2“: 'x' is not a valid floating point value"}));
    // The mark from the failed "Start" before must not outlast it.
    EXPECT_TRUE(view_.marked(Box::upper, text::Mark::failing).empty());
    EXPECT_FALSE(view_.busy);
}

// "Speichern" asks once, naming what changes, after the questions about
// what changed since "Start"; only "Ja" writes, and then every changed
// script at once.
TEST_F(LevelForm, SaveAsksFirst)
{
    // Counts what would change, not what the level holds: five of the seven scripts have something
    // moved.
    const std::string save_question
        = "5 Skripte mit 11 verschobenen Objekten und 1 Klang über sich selbst speichern?";
    struct Case {
        const char* name;
        // May be empty for the rows that change nothing. It is tested before the call, as calling
        // an empty std::function throws.
        std::function<void(LevelForm&)> after_start;
        std::deque<bool> answers;
        std::vector<std::string> questions;
        bool written;
    };
    const Case cases[] = {
        {"Ja", {}, {true}, {save_question}, true},
        {"Nein", {}, {false}, {save_question}, false},
        {"an offset changed since", [](LevelForm& f) { f.view_.field(Field::offset_x) = "200"; },
            {true, true},
            {"„Wert 1“ wurde nach „Start“ geändert; das Ergebnis unten stammt aus der alten Angabe. Trotzdem "
             "speichern?",
                save_question},
            true},
        {"an offset changed since, Nein", [](LevelForm& f) { f.view_.field(Field::offset_x) = "200"; },
            {false},
            {"„Wert 1“ wurde nach „Start“ geändert; das Ergebnis unten stammt aus der alten Angabe. Trotzdem "
             "speichern?"},
            false},
        {"the lower box edited by hand",
            [](LevelForm& f) {
                // Adds to the fake's text directly, so the controller is told by hand in the next
                // line.
                f.view_.lower += "rem mine\r\n";
                f.level_.lower_box_edited();
            },
            {true, true}, {std::string(lower_edited_question), save_question}, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        fs::remove_all(level_path);
        fs::copy(KELVADRIN_LEVEL_FIXTURE, level_path, fs::copy_options::recursive);
        // A level moved and not saved by the row before is left.
        view_.answers = {true};
        // Asks about leaving when the row before ended unsaved, and the queued "Ja" lets it go. In
        // the first row nothing is asked, and the answer left over is cleared below.
        open();
        view_.questions.clear();
        view_.answers.clear();
        // Puts back the offset that some rows change to 200 after "Start".
        set_fields("100", "0", "50");
        set_farm();
        level_.start();
        if (row.after_start)
            row.after_start(*this);
        view_.answers = row.answers;
        level_.save();
        EXPECT_EQ(view_.questions, row.questions);
        EXPECT_TRUE(view_.errors.empty());
        // One script that would change stands for the rest: it differs from the fixture exactly
        // when the row expects a save.
        EXPECT_EQ(in_level("StaticObjects.con") != fixture("StaticObjects.con"), row.written);
        EXPECT_EQ(list_.undo_enabled, row.written);
        if (row.written) {
            EXPECT_EQ(list_.rows[statics].counts,
                "gespeichert: 2 Objekte verschoben, 1 außerhalb des Bereichs; 1 Variable "
                "verschoben, 0 außerhalb des Bereichs");
            // The upper box holds the chosen script as its file now does.
            EXPECT_EQ(view_.upper, normalize_line_breaks(in_level(farm16)));
            // A script with nothing moved is not touched by the save.
            EXPECT_EQ(in_level("Init.con"), fixture("Init.con"));
            EXPECT_TRUE(level_.may_leave());
            // The list of questions is unchanged since save, so may_leave added none.
            EXPECT_EQ(view_.questions, row.questions) << "saved: leaving asks nothing";
        }
    }
}

TEST_F(LevelForm, SaveWithNothingMoved)
{
    open();
    // Refused because "Start" has not run yet.
    level_.save();
    view_.area = true; // an area with nothing in it
    // All four corners at 5000 make the area a single point, far from the objects of the level.
    for (const Field corner : {Field::corner_x1, Field::corner_z1, Field::corner_x2, Field::corner_z2})
        view_.field(corner) = "5000";
    level_.start();
    level_.save();
    // The same message twice, once for each save: a "Start" that moves nothing is treated like no
    // "Start".
    EXPECT_EQ(view_.errors, (std::vector<std::string>(2, std::string(nothing_to_save_message))));
    EXPECT_TRUE(view_.questions.empty());
    EXPECT_TRUE(level_.may_leave());
    EXPECT_TRUE(view_.questions.empty()) << "nothing moved: leaving asks nothing";
}

TEST_F(LevelForm, ASaveRefusedNamesTheScript)
{
    open();
    set_farm();
    level_.start();
    // The file changes between opening and saving, while the controller still holds the text it
    // read.
    put_file(level_path / "Sounds.con", "rem theirs\r\n");
    view_.answers = {true};
    level_.save();
    EXPECT_EQ(view_.errors,
        std::vector<std::string>{"Sounds.con was changed by another program since it was read; "
                                 "nothing was written"});
    // This script had a result ready and was not changed by anyone else, yet it is not written
    // either: one refusal holds back the whole save.
    EXPECT_EQ(in_level("StaticObjects.con"), fixture("StaticObjects.con"));
    // Nothing was written, so there is nothing to put back.
    EXPECT_FALSE(list_.undo_enabled);
    EXPECT_FALSE(view_.busy);
}

TEST_F(LevelForm, UndoPutsTheScriptsBack)
{
    moved_and_saved();
    // "Nein" keeps the saved texts.
    view_.answers = {false};
    level_.undo();
    EXPECT_EQ(view_.questions,
        std::vector<std::string>{
            "Die 5 gespeicherten Skripte wieder so speichern, wie sie geöffnet wurden?"});
    // Still the saved text, so "Nein" wrote nothing; the same undo can then be asked for again.
    EXPECT_NE(in_level("StaticObjects.con"), fixture("StaticObjects.con"));
    view_.answers = {true};
    level_.undo();
    expect_as_the_fixture();
    EXPECT_FALSE(list_.undo_enabled);
    // The boxes and rows follow the files: the upper box has the text from opening again, and the
    // lower box and the counts lose the results.
    EXPECT_EQ(view_.upper, fixture(farm16));
    EXPECT_EQ(view_.lower, "");
    EXPECT_EQ(list_.rows[statics].counts, "4 Objekte");
    EXPECT_TRUE(view_.errors.empty());
}

TEST_F(LevelForm, UndoRefusedWhenAnotherProgramChangedAScript)
{
    moved_and_saved();
    // Kept to show below that undo left the other scripts alone.
    const std::string saved = in_level("Overgrowth.con");
    put_file(level_path / "StaticObjects.con", "rem theirs\r\n");
    view_.answers = {true};
    level_.undo();
    EXPECT_EQ(view_.errors,
        std::vector<std::string>{"StaticObjects.con was changed by another program since it "
                                 "was read; nothing was written"});
    EXPECT_EQ(in_level("Overgrowth.con"), saved);
    // A refused undo is not used up: it stays on offer for when the other change has been dealt
    // with.
    EXPECT_TRUE(list_.undo_enabled);
}

// Closing, or opening something else, asks while the level is moved and not
// saved; leaving for a script keeps "Rückgängig" until another level opens.
TEST_F(LevelForm, LeavingAMovedLevelAsks)
{
    open();
    set_farm();
    level_.start();
    // No answer is queued, which the fake view takes as "Nein".
    EXPECT_FALSE(level_.may_leave());
    // Given a file, the question names what would be opened; without one it speaks of closing.
    EXPECT_FALSE(level_.may_leave(FileChoice{level_path / "Init.con", "Init.con"}));
    EXPECT_EQ(view_.questions,
        (std::vector<std::string>{"Die verschobene Ebene ist nicht gespeichert. Trotzdem schließen?",
            "Die verschobene Ebene ist nicht gespeichert. Trotzdem „Init.con“ öffnen?"}));
    // Another level: asked first, "Nein" keeps this one.
    view_.questions.clear();
    // open_folder asks by itself, with no call to may_leave before it.
    level_.open_folder({level_path, "Tannenfeld nochmal"});
    EXPECT_EQ(view_.questions,
        std::vector<std::string>{
            "Die verschobene Ebene ist nicht gespeichert. Trotzdem „Tannenfeld nochmal“ öffnen?"});
    // Exactly the 20 bytes of "2 Objekte verschoben". A level opened anew would say "4 Objekte"
    // here, so the old one and its results are still there.
    EXPECT_EQ(list_.rows[statics].counts.substr(0, 20), "2 Objekte verschoben");

    view_.answers = {true};
    level_.save();
    ASSERT_TRUE(level_.may_leave(FileChoice{level_path / "Init.con", "Init.con"}));
    // may_leave decides and leave carries it out, so the caller asks first and then leaves.
    level_.leave();
    EXPECT_FALSE(level_.is_open());
    EXPECT_FALSE(list_.list_shown);
    EXPECT_TRUE(list_.undo_enabled);
    view_.answers = {true};
    // The controller keeps the level after leave for this, and can put its files back with no list
    // shown.
    level_.undo();
    expect_as_the_fixture();
    level_.start();
    EXPECT_FALSE(list_.list_shown) << "no level: Start is the form's";
}

TEST_F(LevelForm, WhoTakesPart)
{
    open();
    level_.tick_script(sounds, false);
    EXPECT_FALSE(list_.rows[sounds].ticked);
    // The row's state wins over the call: asking to tick a script that cannot take part changes
    // nothing.
    level_.tick_script(init, true);
    EXPECT_FALSE(list_.rows[init].ticked) << "it places nothing";
    set_farm();
    level_.start();
    // Its counts are still those from opening, so "Start" passed it by.
    EXPECT_EQ(list_.rows[sounds].counts, "2 Objekte, 2 Klänge");
    EXPECT_NE(view_.lower, "");
    // A tick after "Start" asks for a new one: the results go.
    level_.tick_script(sounds, true);
    // All rows lose their results, not just the one ticked: a save must match the scripts now
    // taking part.
    EXPECT_EQ(list_.rows[statics].counts, "4 Objekte");
    EXPECT_EQ(view_.lower, "");
    // Every row except init, which cannot be ticked anyway.
    for (const std::size_t row : {conquest16, conquest32, skirmish16, overgrowth, sounds, statics})
        level_.tick_script(row, false);
    level_.start();
    EXPECT_EQ(view_.errors, std::vector<std::string>{std::string(none_takes_part_message)});
}

// The upper box shows the script; "Start" moves the file's text, and asks
// when the user has changed the box.
TEST_F(LevelForm, StartAsksWhenTheUpperBoxWasEdited)
{
    open();
    view_.upper += "rem mine\r\n";
    // With no answer queued this counts as "Nein": nothing is moved and the edited box stays.
    level_.start();
    EXPECT_EQ(view_.questions, std::vector<std::string>{std::string(upper_edited_question)});
    EXPECT_EQ(view_.lower, "");
    view_.answers = {true};
    // The edit is still in the box, so it asks again. "Ja" puts the file's text back, and the
    // added line is gone before anything moves.
    level_.start();
    EXPECT_EQ(view_.upper, fixture(farm16)) << "the script as its file holds it";
    EXPECT_NE(view_.lower, "");
}

TEST(LevelTexts, SayWhatTheyCount)
{
    // One of each tests the singular forms; the next line shows that kinds with a count of zero
    // are left out.
    EXPECT_EQ(placed_text({1, 1, 1}), "1 Objekt, 1 Punkt des Kampfgebiets, 1 Klang");
    EXPECT_EQ(placed_text({0, 2, 0}), "2 Punkte des Kampfgebiets");
    // Scripts that did not open get a sentence of their own, put before the question so that it is
    // read first.
    EXPECT_EQ(save_question({1, 1, 0, 0, 1}),
        "1 Skript der Ebene ließ sich nicht öffnen und bleibt, wie es ist. 1 Skript mit 1 verschobenen "
        "Objekt "
        "über sich selbst speichern?");
    // No objects, three points and two sounds: the zero is not mentioned, and the plural changes
    // the verbs as well as the nouns.
    EXPECT_EQ(save_question({2, 0, 3, 2, 2}),
        "2 Skripte der Ebene ließen sich nicht öffnen und bleiben, wie sie sind. 2 Skripte mit 3 Punkten des "
        "Kampfgebiets und 2 Klängen über sich selbst speichern?");
    // A single script is asked about without a number, unlike "Die 5 gespeicherten Skripte" for
    // several.
    EXPECT_EQ(undo_question(1), "Das gespeicherte Skript wieder so speichern, wie es geöffnet wurde?");
}

} // namespace
} // namespace kelvadrin::form::test
