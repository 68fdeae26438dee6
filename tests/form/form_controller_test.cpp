// The form's rules against a window with no toolkit: what "Öffnen", "Start"
// and "Speichern" show, where the caret or the focus goes, and when the user
// is asked before a save.
#include "FakeView.h"
#include "FormController.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace kelvadrin::form::test {
namespace {

using kelvadrin::test::file_contents;
using kelvadrin::test::put_file;

// Drives a FormController against a FakeView and reads back what the view was made to show. A test
// fills the upper box and the fields, calls the form as a window would, then compares the boxes,
// marks, focus, title and messages. The form remembers between calls what was opened, what the
// result was made from and whether it is saved, so the tests of saving and closing play rows of
// steps, in most of them on a new view and form. The view must be wired to report changes of the
// lower box, since the form's own filling comes back to it like a user's edit.
const std::string good_script = "rem a\r\n"
                                "Object.absolutePosition 7/8/9\r\n"
                                "Object.absolutePosition 4/5/6\r\n";
// The fault is in the third line, with a good position before it and another after it. So a result
// shows both that the work done before the fault is kept and that nothing behind it is shifted.
// Messages count this line as 3, the caret and the marks as 2, because they count from zero.
const std::string bad_line_script = "rem a\r\n"
                                    "Object.absolutePosition 7/8/9\r\n"
                                    "Object.absolutePosition 1,5x/2/3\r\n"
                                    "Object.absolutePosition 4/5/6\r\n";

// form_ is built from view_, so view_ must stay declared before it. Tests that start a row with a
// new FakeView assign it to view_ in place: form_ goes on with the same object, but the callbacks,
// fields and records set on it are gone and have to be set again where they are needed.
class Form : public testing::Test {
public: // the rows of a table set the form up
    kelvadrin::test::TempFolder folder_;
    FakeView view_;
    FormController form_{view_, "Kelvadrin"};

    void SetUp() override
    {
        // FakeView calls this from within fill_box, after the text is stored, so lower_box_edited
        // also runs in the middle of a Start. The form has to tell that filling from a real edit,
        // or a failed result would no longer count as unfinished.
        view_.lower_box_changed = [this] { form_.lower_box_edited(); };
        set_offsets("10", "0", "0");
    }

    // The second part is the name as shown to the user; expected messages are built from it,
    // because the temporary folder's path is known only at run time.
    FileChoice file(const std::string& name) const { return {folder_ / name, (folder_ / name).string()}; }

    void set_offsets(const std::string& x, const std::string& y, const std::string& z)
    {
        view_.field(Field::offset_x) = x;
        view_.field(Field::offset_y) = y;
        view_.field(Field::offset_z) = z;
    }

    // Ticks the area as well as filling its corners. The order is x and z of one corner, then x
    // and z of the other; neither needs to be the smaller one.
    void set_area(const std::string& x1, const std::string& z1, const std::string& x2, const std::string& z2)
    {
        view_.area = true;
        view_.field(Field::corner_x1) = x1;
        view_.field(Field::corner_z1) = z1;
        view_.field(Field::corner_x2) = x2;
        view_.field(Field::corner_z2) = z2;
    }
};

TEST_F(Form, StartShowsItsResultAndPointsAtTheFault)
{
    // An empty optional means that the caret or the focus must not have been moved at all. The
    // title is expected to show the last coordinates Start read, as they stand in the script and
    // not as shifted, or the program's name where it read none.
    struct Row {
        const char* name;
        std::string upper;
        std::function<void(Form&)> setup;
        std::string lower;
        std::optional<std::size_t> selected; // the caret's line, selected whole
        std::optional<Field> focused;
        std::vector<std::string> errors;
        std::string title;
    };
    const std::string untouched = "Memo2\r\n";
    // The same bytes as good_script. A field that is no number still fills the lower box, with the
    // script as it was, while a character that 8-bit text lacks stops Start before the box is
    // touched.
    const std::string unshifted
        = "rem a\r\nObject.absolutePosition 7/8/9\r\nObject.absolutePosition 4/5/6\r\n";
    // With 10 as the x offset, 7/8/9 becomes 17/8/9 and 4/5/6 becomes 14/5/6. In the failing
    // script only the first of these is shifted. The titles tell how far Start came: a bad offset
    // stops it at the first position, 7/8/9, whereas a box that lacks the memory refuses the text
    // only after the whole script was worked through, so the title is already 4/5/6.
    const Row rows[] = {
        {"succeeds", good_script, {},
            "rem a\r\nObject.absolutePosition 17/8/9\r\nObject.absolutePosition 14/5/6\r\n", {}, {}, {},
            "4/5/6"},
        {"fails in a line: that line selected and named", bad_line_script, {},
            "rem a\r\nObject.absolutePosition 17/8/9\r\nObject.absolutePosition 1,5x/2/3\r\n"
            "Object.absolutePosition 4/5/6\r\n",
            2, {}, {"Zeile 3: '1,5x' is not a valid floating point value"}, "1,5x/2/3"},
        {"overflows in a line", "rem\r\nObject.absolutePosition 1E400/2/3\r\n", {},
            "rem\r\nObject.absolutePosition 1E400/2/3\r\n", 1, {}, {"Zeile 2: Floating point overflow"},
            "1E400/2/3"},
        {"fails in an offset: focus there, its caption named", good_script,
            [](Form& f) { f.set_offsets("10", "1,5x", "0"); }, unshifted, {}, Field::offset_y,
            {"Feld „Wert 2“: '1,5x' is not a valid floating point value"}, "7/8/9"},
        {"fails in a corner: focus there, its caption named", good_script,
            [](Form& f) { f.set_area("0", "0", "x2", "100"); }, unshifted, {}, Field::corner_x2,
            {"Feld „X bis“: 'x2' is not a valid floating point value"}, "7/8/9"},
        {"a field holds a character 8-bit text lacks", good_script,
            [](Form& f) { f.view_.unmappable_in_field[Field::offset_z] = U'\u03A9'; }, untouched, {},
            Field::offset_z,
            {"Wert 3 holds the character '\u03A9' (U+03A9), which an 8-bit script cannot hold"}, "Kelvadrin"},
        {"the lower box lacks the memory", good_script, [](Form& f) { f.view_.boxes_lack_memory = true; },
            untouched, {}, {}, {"Text exceeds memo capacity"}, "4/5/6"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the errors, title, caret and focus of the row before. The callback goes with the
        // old view and is wired again on the next line. form_ itself is kept, so each row also
        // shows that a Start does not depend on how the last one ended.
        view_ = FakeView();
        view_.lower_box_changed = [this] { form_.lower_box_edited(); };
        set_offsets("10", "0", "0");
        view_.upper = row.upper;
        if (row.setup)
            row.setup(*this);
        form_.shift_into_lower_box();
        EXPECT_EQ(view_.lower, row.lower);
        // select_line sets both values, while put_caret_on_line sets the first and clears the
        // second. Comparing both with one expected line therefore demands that the whole line is
        // selected, not just the caret moved there.
        EXPECT_EQ(view_.caret_line, row.selected);
        EXPECT_EQ(view_.selected_line, row.selected);
        EXPECT_EQ(view_.focused, row.focused);
        EXPECT_EQ(view_.errors, row.errors);
        EXPECT_EQ(view_.title, row.title);
        // Holds for the failing rows as well: each way out of Start has to end the busy cursor.
        // FakeView further expects it to be off before an error is shown.
        EXPECT_FALSE(view_.busy);
    }
}

// "Drehung" and the pivot reach "Start"; an empty angle turns nothing, and
// an angle with neither a pivot nor an area is refused.
TEST_F(Form, StartTurnsByTheTurnsFields)
{
    // The hut has a rotation line and the other object has none, so a turn of both leaves
    // something to warn of. The second object stands far out, at x 500, so that an area can hold
    // the hut alone.
    const std::string compound = "Object.create Hut\r\n"
                                 "Object.absolutePosition 10/0/0\r\n"
                                 "Object.rotation 0/0/0\r\n"
                                 "Object.create Far\r\n"
                                 "Object.absolutePosition 500/0/0\r\n";
    // The offsets of every row are 0/0/0, the decimal separator ",".
    const std::string shifted_only = "Object.create Hut\r\n"
                                     "Object.absolutePosition 10/0/0\r\n"
                                     "Object.rotation 0/0/0\r\n"
                                     "Object.create Far\r\n"
                                     "Object.absolutePosition 500/0/0\r\n";
    // A turn by 90 about 0/0 takes x to -z: the hut goes from 10/0/0 to 0/0/-10 and the far object
    // from 500/0/0 to 0/0/-500. The angle is added to the first number of the rotation, so 0/0/0
    // becomes 90/0/0. The far object has no such line to change, which is what the warning tells.
    const std::string about_origin = "Object.create Hut\r\n"
                                     "Object.absolutePosition 0/0/-10\r\n"
                                     "Object.rotation 90/0/0\r\n"
                                     "Object.create Far\r\n"
                                     "Object.absolutePosition 0/0/-500\r\n";
    // The area from (0, -10) to (20, 10) holds the hut; its centre is (10, 0).
    const std::string hut_about_centre = "Object.create Hut\r\n"
                                         "Object.absolutePosition 10/0/0\r\n"
                                         "Object.rotation 90/0/0\r\n"
                                         "Object.create Far\r\n"
                                         "Object.absolutePosition 500/0/0\r\n";
    // The area decides which objects turn and the pivot typed decides about what point. The hut
    // lies inside and turns about 0/0; the far object lies outside, stays as it is and so causes
    // no warning either.
    const std::string hut_about_origin = "Object.create Hut\r\n"
                                         "Object.absolutePosition 0/0/-10\r\n"
                                         "Object.rotation 90/0/0\r\n"
                                         "Object.create Far\r\n"
                                         "Object.absolutePosition 500/0/0\r\n";
    const std::string untouched = "Memo2\r\n";
    // The focus goes to the first pivot field that is empty: to X when both are, to Z when X is
    // filled.
    const std::string pivot_needed = "„Drehung“ braucht einen Drehpunkt: „Drehpunkt X“ und „Drehpunkt Z“ "
                                     "ausfüllen oder „Nur im Bereich“ "
                                     "ankreuzen";
    struct Row {
        const char* name;
        std::string angle, pivot_x, pivot_z;
        bool area;
        std::string lower;
        std::optional<Field> focused;
        std::vector<std::string> errors;
    };
    // The refusals differ in what they leave below. A missing pivot is refused before the lower
    // box is touched, but an angle or a pivot that is no number, such as 9 followed by a letter O,
    // still fills it with the script unturned. In the row with a blank pivot Z, the area from -10
    // to 10 supplies 0, so the hut turns about 0/0 just as if both had been typed.
    const Row rows[] = {
        {"no angle: no turn, the pivot unread", "", "x", "", false, shifted_only, {}, {}},
        {"an angle of blanks is none", "  ", "", "", false, shifted_only, {}, {}},
        {"about the pivot typed", "90", "0", "0", false, about_origin, {},
            {"„Start“ hat eine Stelle gelassen, wie sie ist:\nZeile 4: „Far“ hat keine Zeile "
             "„Object.rotation“: "
             "seine Position wurde gedreht, seine Ausrichtung nicht"}},
        {"about the area's centre", "90", "", "", true, hut_about_centre, {}, {}},
        {"a pivot typed within an area", "90", "0", "0", true, hut_about_origin, {}, {}},
        {"a pivot field left empty takes the centre's", "90", "0", " ", true, hut_about_origin, {}, {}},
        {"no pivot and no area", "90", "", "", false, untouched, Field::pivot_x, {pivot_needed}},
        {"no pivot z and no area", "90", "0", "", false, untouched, Field::pivot_z, {pivot_needed}},
        {"an angle that is no number", "9O", "0", "0", false, compound, Field::turn_angle,
            {"Feld „Drehung“: '9O' is not a valid floating point value"}},
        {"a pivot that is no number", "90", "0", "1x", false, compound, Field::pivot_z,
            {"Feld „Drehpunkt Z“: '1x' is not a valid floating point value"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The lower box is not wired to the form again here. FakeView skips an empty callback, and
        // nothing in this test saves or closes, where an edit would matter.
        view_ = FakeView();
        set_offsets("0", "0", "0");
        view_.upper = compound;
        if (row.area)
            set_area("0", "-10", "20", "10");
        view_.field(Field::turn_angle) = row.angle;
        view_.field(Field::pivot_x) = row.pivot_x;
        view_.field(Field::pivot_z) = row.pivot_z;
        form_.shift_into_lower_box();
        EXPECT_EQ(view_.lower, row.lower);
        EXPECT_EQ(view_.focused, row.focused);
        EXPECT_EQ(view_.errors, row.errors);
        // Only what a turn left is told as a warning; refusals are errors.
        EXPECT_EQ(view_.warnings,
            std::vector<bool>(row.errors.size(), row.name == std::string("about the pivot typed")));
    }
    // A turn's field that holds a character 8-bit text lacks is named by its caption.
    view_ = FakeView();
    // The angle is needed for the case: as the first row shows, the pivot is not read without one.
    view_.field(Field::turn_angle) = "90";
    view_.unmappable_in_field[Field::pivot_x] = U'\u03A9';
    form_.shift_into_lower_box();
    EXPECT_EQ(view_.focused, Field::pivot_x);
    EXPECT_EQ(view_.errors,
        std::vector<std::string>{
            "Drehpunkt X holds the character '\u03A9' (U+03A9), which an 8-bit script cannot hold"});
}

// While empty, the pivot's fields show the area's centre greyed, in the
// user's notation: none without the area, or while a corner is no number.
TEST_F(Form, ThePivotShowsTheAreasCentre)
{
    struct Row {
        const char* name;
        bool area;
        CornerTexts corners;
        std::string x, z;
    };
    // The centre is half the sum of the two corners: in the second row (3 - 2) / 2 gives 0,5 for x
    // and (0,5 - 4) / 2 gives -1,75 for z. The comma is the view's decimal separator, used both
    // for reading the corners and for writing the centre.
    const Row rows[] = {
        {"the centre", true, {"0", "-10", "20", "10"}, "10", "0"},
        {"corners in either order, in tenths", true, {"3", "0,5", "-2", "-4"}, "0,5", "-1,75"},
        {"a corner no number", true, {"0", "0", "x", "10"}, "", ""},
        {"no area", false, {"0", "-10", "20", "10"}, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        set_area(row.corners[0], row.corners[1], row.corners[2], row.corners[3]);
        // set_area has just ticked the area, so the row without one has to take the tick away
        // again.
        view_.area = row.area;
        // The view is kept from row to row, so the last two rows also show that a centre shown
        // earlier is cleared and not just left unset.
        form_.inputs_changed();
        EXPECT_EQ(view_.placeholders[static_cast<std::size_t>(Field::pivot_x)], row.x);
        EXPECT_EQ(view_.placeholders[static_cast<std::size_t>(Field::pivot_z)], row.z);
    }
}

// Ticking "Nur im Bereich" or "Ganze Karte" unticks the other; unticking
// one leaves the other as it is.
TEST_F(Form, TheTwoTicksExcludeEachOther)
{
    // The ticks are as the window holds them when it reports the change, so two ticks at once are
    // the moment after the second was set. They alone don't tell which one has to go; changed
    // names the one the user touched, and that one wins.
    struct Row {
        const char* name;
        bool area, whole_map; // as the user left them
        Option changed;
        bool area_after, whole_map_after;
    };
    const Row rows[] = {
        {"the area ticked", true, true, Option::area, true, false},
        {"the whole map ticked", true, true, Option::whole_map, false, true},
        {"the area ticked alone", true, false, Option::area, true, false},
        {"the area unticked", false, true, Option::area, false, true},
        {"the whole map unticked", true, false, Option::whole_map, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        view_.area = row.area;
        view_.whole_map = row.whole_map;
        form_.option_changed(row.changed);
        EXPECT_EQ(view_.area, row.area_after);
        EXPECT_EQ(view_.whole_map, row.whole_map_after);
    }
}

// After "Start" the lower box marks the lines it changed, and the upper one
// the line it failed at; a box's marks go with its text.
TEST_F(Form, StartMarksWhatItChangedAndWhereItFailed)
{
    using Lines = std::vector<std::size_t>;
    // Lines count from zero here. changed belongs to the lower box and failing to the upper one.
    struct Row {
        const char* name;
        std::string upper;
        std::function<void(Form&)> setup;
        Lines changed, failing;
    };
    const Row rows[] = {
        {"succeeds", good_script, {}, {1, 2}, {}},
        {"fails in a line", bad_line_script, {}, {1}, {2}},
        {"fails in an offset", good_script, [](Form& f) { f.set_offsets("10", "1,5x", "0"); }, {}, {}},
        {"a line shifted by nothing but written anew",
            "Object.absolutePosition 1.50/2/3\r\n"
            "Object.absolutePosition 1.5/2/3\r\nObject.absolutePosition 7/8/9",
            [](Form& f) { f.set_offsets("0", "0", "0"); }, {0}, {}},
        {"outside the area", good_script, [](Form& f) { f.set_area("3", "0", "5", "100"); }, {2}, {}},
        {"positions in variables", "var v = 1/2/3\r\nObject.absolutePosition v\r\nrem\r\n", {}, {0}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        view_ = FakeView();
        set_offsets("10", "0", "0");
        view_.upper = row.upper;
        if (row.setup)
            row.setup(*this);
        form_.shift_into_lower_box();
        EXPECT_EQ(view_.marked(Box::lower, text::Mark::changed), row.changed);
        EXPECT_EQ(view_.marked(Box::upper, text::Mark::failing), row.failing);
        // Neither kind of mark may turn up in the other box.
        EXPECT_TRUE(view_.marked(Box::lower, text::Mark::failing).empty());
        EXPECT_TRUE(view_.marked(Box::upper, text::Mark::changed).empty());
    }
}

TEST_F(Form, MarksFollowTheTextTheyBelongTo)
{
    using Lines = std::vector<std::size_t>;
    put_file(folder_ / "a.con", bad_line_script);
    put_file(folder_ / "b.con", good_script);
    // Reads both kinds at once, so that each step below is checked for what it leaves alone as
    // well as for what it changes.
    const auto marks = [this] {
        return std::pair{
            view_.marked(Box::lower, text::Mark::changed), view_.marked(Box::upper, text::Mark::failing)};
    };
    form_.open_script(file("a.con"));
    form_.shift_into_lower_box();
    EXPECT_EQ(marks(), std::pair(Lines{1}, Lines{2}));
    // A refused fill leaves the boxes as they were, marks and all.
    view_.boxes_lack_memory = true;
    // The second Start fails at the same line as the first, but its result cannot be shown. Marks
    // set before the box had taken the text would then stand on lines of another text.
    form_.shift_into_lower_box();
    EXPECT_EQ(marks(), std::pair(Lines{1}, Lines{2}));
    view_.boxes_lack_memory = false;
    // fill_box drops a box's marks, so they survive only if the form sees that the text is the
    // same and does not fill the box at all.
    form_.open_script(file("a.con")); // the text the box holds: its marks stay
    EXPECT_EQ(marks(), std::pair(Lines{1}, Lines{2}));
    // The user mends the line (a view's edit keeps the marks on their lines); a good Start.
    view_.upper = good_script;
    // The text was put into the view directly, not through fill_box, so the old failing mark is
    // still there. Start itself has to clear it, which it does by marking no lines.
    form_.shift_into_lower_box();
    EXPECT_EQ(marks(), std::pair(Lines{1, 2}, Lines{}));
    form_.open_script(file("a.con"));
    form_.shift_into_lower_box();
    // The new script replaces the upper box and takes the failing mark with it. The lower box
    // still holds the earlier result, so its mark stays.
    form_.open_script(file("b.con"));
    EXPECT_EQ(marks(), std::pair(Lines{1}, Lines{}));
    form_.open_script(file("a.con"));
    form_.shift_into_lower_box();
    set_offsets("x", "0", "0"); // fails at a field now: no line failed
    form_.shift_into_lower_box();
    EXPECT_EQ(marks(), std::pair(Lines{}, Lines{}));
}

// Nothing is typed; the message names the character and where it was typed.
TEST_F(Form, ACharacterTypedThat8BitTextLacksIsNamed)
{
    form_.typed_unmappable(Box::upper, 2, U'\u03A9');
    form_.typed_unmappable(Box::lower, 0, U'\U0001F600');
    EXPECT_EQ(view_.errors,
        (std::vector<std::string>{"Line 3 of the upper box holds the character '\u03A9' (U+03A9), which an "
                                  "8-bit script cannot hold",
            "Line 1 of the lower box holds the character '\U0001F600' (U+1F600), which an 8-bit script "
            "cannot "
            "hold"}));
    EXPECT_EQ(view_.upper, "Memo1\r\n");
}

TEST_F(Form, StartEchoesTheLastCoordinatesRead)
{
    // The area point is not taken for a position while the whole map is not ticked, so the
    // coordinates echoed come from the first line, although the working text ends on the last.
    // They are echoed as read, in the user's notation and without the offset: "1.5" gives 1,5 and
    // not 11,5.
    view_.upper = "Object.absolutePosition 1.5/2/3\r\nrem\r\nCombatArea.addAreaPoint 9/9\r\n";
    view_.field(Field::echo_y) = "kept";
    form_.shift_into_lower_box();
    EXPECT_EQ(view_.field(Field::echo_x), "1,5");
    EXPECT_EQ(view_.field(Field::echo_y), "2");
    EXPECT_EQ(view_.field(Field::echo_z), "3");
    EXPECT_EQ(form_.working_text(), "CombatArea.addAreaPoint 9/9");
}

// A result "Start" left unfinished is saved only when the user says so; a
// good "Start" or the user's own edit of the lower box ends that.
TEST_F(Form, SavingAnUnfinishedResultIsAskedFirst)
{
    struct Row {
        const char* name;
        std::string steps; // F: Start fails in line 3, f: in "Wert 2", G: Start succeeds, E: the user edits
                           // the lower box, S: save, U: Start stops at a field 8-bit text cannot hold
        std::deque<bool> answers;
        std::vector<std::string> questions;
        int saves; // how many saves wrote the file
    };
    const std::string line_3 = "„Start“ ist in Zeile 3 gescheitert; das Ergebnis unten ist unvollständig. "
                               "Trotzdem speichern?";
    const std::string field_2 = "„Start“ ist am Feld „Wert 2“ gescheitert; das Ergebnis unten ist "
                                "unvollständig. Trotzdem speichern?";
    // Saving an unfinished result does not make it finished, so the second save asks again. In the
    // last row the later Start stops before it fills the lower box; what is there is still the
    // good result, and no question is due.
    const Row rows[] = {
        {"after a good Start", "GS", {}, {}, 1},
        {"after a failed Start, answered no", "FS", {false}, {line_3}, 0},
        {"after a failed Start, answered yes", "FS", {true}, {line_3}, 1},
        {"asked again at each save", "FSS", {true, false}, {line_3, line_3}, 1},
        {"failed in a field", "fS", {false}, {field_2}, 0},
        {"after the user's edit", "FES", {}, {}, 1},
        {"after a later good Start", "FGS", {}, {}, 1},
        {"after a good Start and a failed one", "GFS", {false}, {line_3}, 0},
        {"a failure that left the lower box alone", "GUS", {}, {}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeView view;
        // The fixture's form is not used, as it would carry the outcome of one row's Start into
        // the next. Only the folder is shared.
        FormController form(view, "Kelvadrin");
        view.lower_box_changed = [&form] { form.lower_box_edited(); };
        view.answers = row.answers;
        int saves = 0;
        std::string saved;
        const auto out = folder_ / "out.con";
        std::filesystem::remove(out);
        for (const char step : row.steps) {
            // The character that stops a Start must not outlast that step: the fields are read
            // again at the save and compared with those the result was made from.
            view.unmappable_in_field.clear();
            if (step == 'E') {
                // Changing the view's text directly tells nobody, so the edit is reported by hand,
                // as a window would do it.
                view.lower += "rem typed\r\n";
                form.lower_box_edited();
            } else if (step == 'S') {
                view.files_chosen.push_back(file("out.con"));
                // The form opens the save dialog only once its questions are answered yes. A
                // longer list of dialogs is therefore the sign that the save went ahead, and the
                // lower box is noted then as the text the file must hold.
                const auto dialogs = view.save_dialog_folders.size();
                form.save_lower_box();
                if (view.save_dialog_folders.size() > dialogs) {
                    ++saves;
                    saved = view.lower;
                }
            } else {
                view.field(Field::offset_x) = "10";
                view.field(Field::offset_y) = step == 'f' ? "1,5x" : "0";
                view.field(Field::offset_z) = "0";
                view.upper = step == 'F' ? bad_line_script : good_script;
                if (step == 'U')
                    view.unmappable_in_field[Field::offset_x] = U'\u2603';
                form.shift_into_lower_box();
            }
        }
        EXPECT_EQ(view.questions, row.questions);
        EXPECT_EQ(saves, row.saves);
        // out.con was removed before the steps, so a save refused must leave no file, which
        // file_contents gives as "<unreadable>".
        EXPECT_EQ(file_contents(out), saves > 0 ? saved : "<unreadable>");
    }
}

TEST_F(Form, OpeningShowsTheScriptOrWhyNot)
{
    // The message is made by a function because it holds the file's full path, which is known only
    // once the row runs. fills counts how often the upper box was given a new text.
    struct Row {
        const char* name;
        std::optional<std::string> file; // none: no such file
        std::function<void(FakeView&)> setup;
        std::string upper;
        std::function<std::string(const std::string& shown)> error; // none: no error
        int fills;
    };
    const std::string before = "Memo1\r\n";
    // "Memo1" with a bare LF equals the box once its line break is made CR LF, so the box is not
    // filled again. The text with the NUL byte is given its length, 5, since it would otherwise
    // end at that byte. The 2 in the message on size is the length of "A" and its line break.
    const Row rows[] = {
        {"line breaks made CR LF", "A\nB\rC", {}, "A\r\nB\r\nC", {}, 1},
        {"the text the box holds already: its caret stays", "Memo1\n", {}, before, {}, 0},
        {"no such file", std::nullopt, {}, before,
            [](const std::string& shown) { return "Cannot open file " + shown; }, 0},
        {"a NUL byte", std::string("A\nB\0C", 5), {}, before,
            [](const std::string& shown) {
                return "Cannot open file " + shown + ": line 2 holds a NUL byte, which no text script holds";
            },
            0},
        {"too large for the window", "A\n", [](FakeView& v) { v.memory_for_any_script = false; }, before,
            [](const std::string& shown) { return too_large_message(shown, 2); }, 0},
        {"the box lacks the memory", "A\nB\n", [](FakeView& v) { v.boxes_lack_memory = true; }, before,
            [](const std::string&) { return "Text exceeds memo capacity"; }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeView view;
        FormController form(view, "Kelvadrin");
        if (row.setup)
            row.setup(view);
        // The box is one line long, so no rule would put the caret here. Filling the box clears
        // the caret; finding 7 afterwards proves that the box was left alone.
        view.caret_line = 7;
        std::filesystem::remove(folder_ / "in.con");
        if (row.file)
            put_file(folder_ / "in.con", *row.file);
        view.files_chosen.push_back(file("in.con"));
        form.open_chosen_script();
        EXPECT_EQ(view.upper, row.upper);
        EXPECT_EQ(view.upper_fills, row.fills);
        EXPECT_EQ(view.errors,
            row.error ? std::vector{row.error(file("in.con").shown)} : std::vector<std::string>{});
        EXPECT_EQ(view.caret_line, row.fills == 0 ? std::optional<std::size_t>(7) : std::nullopt);
        // Opening leaves the rest alone.
        EXPECT_EQ(view.lower, "Memo2\r\n");
        EXPECT_EQ(view.title, "Kelvadrin");
        EXPECT_FALSE(view.busy);
    }
}

TEST_F(Form, AFailureWhileReadingLeavesTheBoxAndTheCursor)
{
    put_file(folder_ / "in.con", "A\n");
    // The hook runs while the file is being read, so the exception leaves open_script after the
    // busy cursor was turned on. It has to reach the caller, with the cursor turned off on the
    // way.
    form_.set_read_hook([](int, std::size_t) { throw std::runtime_error("Disk on fire"); });
    EXPECT_THROW(form_.open_script(file("in.con")), std::runtime_error);
    EXPECT_EQ(view_.upper, "Memo1\r\n");
    EXPECT_FALSE(view_.busy);
}

TEST_F(Form, CancellingChangesNothing)
{
    // With no file queued, FakeView answers each dialog as cancelled.
    form_.open_chosen_script();
    view_.upper = good_script;
    form_.shift_into_lower_box();
    const std::string lower = view_.lower;
    form_.save_lower_box();
    EXPECT_EQ(view_.upper, good_script);
    // The save did get as far as its dialog, without a question. The empty folder below shows that
    // no file is created before a name is chosen.
    EXPECT_EQ(view_.save_dialog_folders.size(), 1U);
    EXPECT_TRUE(view_.errors.empty());
    EXPECT_TRUE(folder_.entries().empty());
}

// After "Öffnen", saving starts in the opened script's folder, unless the
// name last saved under lies there too; then the dialog keeps to its name.
TEST_F(Form, SaveDialogStartsBesideTheOpenedScript)
{
    for (const char* name : {"north/a.con", "north/b.con", "south/c.con"}) {
        std::filesystem::create_directories((folder_ / name).parent_path());
        put_file(folder_ / name, "A\n");
    }
    // With neither name set, the step is a save whose dialog is cancelled. An empty starts_in
    // means that the form names no folder and leaves the choice to the dialog.
    struct Step {
        const char* what;
        std::optional<std::string> open; // else a save, confirmed under `save`
        std::optional<std::string> save;
        std::filesystem::path starts_in; // the save dialog's start folder
    };
    // The steps build on each other, so their order matters. Cancelling does not use up the opened
    // script's folder: the next save starts in north again. After out.con is saved, the dialog
    // keeps to that name until another script is opened. Later d.con is saved in south, so opening
    // c.con there again changes nothing, while opening a script in north does.
    const Step steps[] = {
        {"before any script: where the dialog likes", {}, {}, {}},
        {"after an open: beside it", "north/a.con", {}, {}},
        {"cancelled", {}, {}, folder_ / "north"},
        {"saved elsewhere", {}, "out.con", folder_ / "north"},
        {"saving again: the name saved under", {}, {}, {}},
        {"a script of another folder", "south/c.con", {}, {}},
        {"beside it, not the name saved under", {}, "south/d.con", folder_ / "south"},
        {"a script of the same folder", "south/c.con", {}, {}},
        {"the name saved under, there", {}, {}, {}},
        {"back in the first folder", "north/b.con", {}, {}},
        {"beside it again", {}, {}, folder_ / "north"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Replaces the whole queue with one answer, so nothing is left over from an earlier step;
        // an empty answer is a cancelled dialog.
        view_.files_chosen = {step.open ? file(*step.open)
                : step.save             ? file(*step.save)
                                        : std::optional<FileChoice>()};
        const std::size_t asked = view_.save_dialog_folders.size();
        if (step.open) {
            form_.open_chosen_script();
            continue;
        }
        form_.save_lower_box();
        ASSERT_EQ(view_.save_dialog_folders.size(), asked + 1);
        EXPECT_EQ(view_.save_dialog_folders.back(), step.starts_in);
    }
    EXPECT_TRUE(view_.errors.empty());
}

// A result is saved without a question only while the form shows what it was
// made from: the same script, the same upper box, the same fields.
TEST_F(Form, SavingAResultMadeFromSomethingElseAsksFirst)
{
    for (const char* name : {"a.con", "b.con", "north/objects.con", "south/objects.con"}) {
        std::filesystem::create_directories((folder_ / name).parent_path());
        // The second line is the file's own name, which makes the texts differ. Opening another
        // script thus always changes the upper box, also between the two called objects.con.
        put_file(folder_ / name, "Object.absolutePosition 1/2/3\n" + std::string(name) + "\n");
    }
    const auto other_script = [this](const std::string& made, const std::string& opened) {
        return "Das Ergebnis unten stammt aus „" + made + "“; geöffnet ist jetzt „" + opened
            + "“. Trotzdem speichern?";
    };
    const std::string upper
        = "Der Text oben wurde nach „Start“ geändert; das Ergebnis unten stammt aus dem alten "
          "Text. Trotzdem speichern?";
    // One changed input takes the singular, several the plural, and the upper box counts as an
    // input when a field changed along with it.
    const auto inputs = [](const std::string& changed, bool one) {
        return changed + (one ? " wurde" : " wurden")
            + " nach „Start“ geändert; das Ergebnis unten stammt aus "
            + (one ? "der alten Angabe" : "den alten Angaben") + ". Trotzdem speichern?";
    };
    // saved tells whether out.con exists at the end, so a row that saves once and is then refused
    // still has true.
    struct Row {
        const char* name;
        std::vector<std::string> steps; // "open NAME", "start", "save", or a change below
        std::deque<bool> answers;
        std::vector<std::string> questions;
        bool saved;
    };
    // The form compares its inputs with those of the last Start, so a value changed and changed
    // back asks nothing. Inputs out of use are not counted: corners without the area, a pivot
    // without an angle. Where the area is unticked or the angle emptied, the message therefore
    // names that alone, though a corner or the pivot changed too. In the last row two questions
    // are due, first on the changed text and then on the unfinished result; yes to the first and
    // no to the second must not save.
    const Row rows[] = {
        {"nothing changed", {"open a.con", "start", "save"}, {}, {}, true},
        {"another script opened, answered no", {"open a.con", "start", "open b.con", "save"}, {false},
            {other_script("a.con", "b.con")}, false},
        {"another script opened, answered yes", {"open a.con", "start", "open b.con", "save"}, {true},
            {other_script("a.con", "b.con")}, true},
        {"asked at each save", {"open a.con", "start", "open b.con", "save", "save"}, {true, false},
            {other_script("a.con", "b.con"), other_script("a.con", "b.con")}, true},
        {"the same script opened again", {"open a.con", "start", "open b.con", "open a.con", "save"}, {}, {},
            true},
        {"two scripts of one name: named whole",
            {"open north/objects.con", "start", "open south/objects.con", "save"}, {false},
            {other_script(file("north/objects.con").shown, file("south/objects.con").shown)}, false},
        {"a script opened after a Start of typed text", {"start", "open a.con", "save"}, {false},
            {"Das Ergebnis unten stammt nicht aus „a.con“, das seitdem geöffnet wurde. Trotzdem speichern?"},
            false},
        {"the upper box edited", {"open a.con", "start", "edit upper", "save"}, {false}, {upper}, false},
        {"the upper box edited back", {"open a.con", "start", "edit upper", "undo upper", "save"}, {}, {},
            true},
        {"an offset changed", {"start", "Wert 1 20", "save"}, {false}, {inputs("„Wert 1“", true)}, false},
        {"an offset changed back", {"start", "Wert 1 20", "Wert 1 10", "save"}, {}, {}, true},
        {"an offset and a tick", {"start", "Wert 3 1", "tick whole map", "save"}, {false},
            {inputs("„Wert 3“ und „Ganze Karte (Kampfgebiet und Klänge)“", false)}, false},
        {"the upper box and an offset", {"start", "edit upper", "Wert 2 1", "save"}, {false},
            {inputs("Der Text oben und „Wert 2“", false)}, false},
        {"a corner while no area is ticked", {"start", "X von 5", "save"}, {}, {}, true},
        {"a corner of the ticked area", {"tick area", "start", "X von 5", "Z bis 5", "save"}, {false},
            {inputs("„X von“ und „Z bis“", false)}, false},
        {"the area unticked", {"tick area", "start", "X von 5", "untick area", "save"}, {false},
            {inputs("„Nur im Bereich“", true)}, false},
        {"a pivot while no angle is given", {"start", "Drehpunkt X 5", "save"}, {}, {}, true},
        {"the pivot of a turn",
            {"Drehung 90", "Drehpunkt X 0", "Drehpunkt Z 0", "start", "Drehpunkt Z 5", "save"}, {false},
            {inputs("„Drehpunkt Z“", true)}, false},
        {"the angle emptied",
            {"Drehung 90", "Drehpunkt X 0", "Drehpunkt Z 0", "start", "Drehung ", "Drehpunkt X 5", "save"},
            {false}, {inputs("„Drehung“", true)}, false},
        {"the user's edit of the lower box", {"open a.con", "start", "open b.con", "edit lower", "save"}, {},
            {}, true},
        {"a new Start", {"open a.con", "start", "open b.con", "Wert 1 3", "start", "save"}, {}, {}, true},
        {"a changed upper box and an unfinished result: both asked",
            {"bad upper", "start", "edit upper", "save"}, {true, false},
            {upper,
                "„Start“ ist in Zeile 3 gescheitert; das Ergebnis unten ist unvollständig. Trotzdem "
                "speichern?"},
            false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeView view;
        FormController form(view, "Kelvadrin");
        view.lower_box_changed = [&form] { form.lower_box_edited(); };
        view.answers = row.answers;
        view.upper = good_script;
        view.field(Field::offset_x) = "10";
        view.field(Field::offset_y) = "0";
        view.field(Field::offset_z) = "0";
        // A new view's corners hold their controls' names. They are made numbers, or a Start with
        // the area ticked would fail at the first one and add a question of its own.
        for (const Field corner : {Field::corner_x1, Field::corner_z1, Field::corner_x2, Field::corner_z2})
            view.field(corner) = "0";
        const auto out = folder_ / "out.con";
        std::filesystem::remove(out);
        std::string saved;
        for (const std::string& step : row.steps) {
            // The last space parts a caption from its new value, because captions hold spaces
            // themselves: "Wert 1 20" is "Wert 1" and "20". "Drehung " ends in the space and so
            // empties the field. Steps that are plain commands don't use this position.
            const std::size_t space = step.rfind(' ');
            if (step.starts_with("open ")) {
                form.open_script(file(step.substr(5)));
            } else if (step == "start") {
                form.shift_into_lower_box();
            } else if (step == "save") {
                view.files_chosen.push_back(file("out.con"));
                const std::size_t asked = view.save_dialog_folders.size();
                form.save_lower_box();
                if (view.save_dialog_folders.size() > asked)
                    saved = view.lower;
            } else if (step == "edit upper") {
                view.upper += "rem typed\r\n";
            } else if (step == "undo upper") {
                // Takes off just what "edit upper" put on: nine characters and CR LF make 11.
                view.upper.resize(view.upper.size() - 11);
            } else if (step == "bad upper") {
                view.upper = bad_line_script;
            } else if (step == "edit lower") {
                view.lower += "rem typed\r\n";
                form.lower_box_edited();
            } else if (step == "tick area" || step == "untick area") {
                view.area = step == "tick area";
            } else if (step == "tick whole map") {
                view.whole_map = true;
            } else {
                const std::string caption = step.substr(0, space);
                // The place of a caption in this list is cast to a Field, so the list has to keep
                // the order in which Field begins. A caption not found gives 10, the size of the
                // list, and fails the check below instead of writing past the fields.
                const char* const captions[] = {"Wert 1", "Wert 2", "Wert 3", "X von", "Z von", "X bis",
                    "Z bis", "Drehung", "Drehpunkt X", "Drehpunkt Z"};
                const auto at
                    = std::find(std::begin(captions), std::end(captions), caption) - std::begin(captions);
                ASSERT_LT(at, std::size(captions)) << step;
                view.field(static_cast<Field>(at)) = step.substr(space + 1);
            }
        }
        EXPECT_EQ(view.questions, row.questions);
        EXPECT_EQ(file_contents(out), row.saved ? saved : "<unreadable>");
        // What a turn left is told as a warning, no error.
        EXPECT_EQ(std::count(view.warnings.begin(), view.warnings.end(), false),
            row.steps.front() == "bad upper" ? 1 : 0);
    }
}

// Closing asks while the lower box holds a result or an edit not yet saved.
TEST_F(Form, ClosingAsksWhereWorkWouldBeLost)
{
    const std::string question = "Das Ergebnis unten ist nicht gespeichert. Trotzdem schließen?";
    // may_close must return true unasked where answer is empty, and otherwise what the user
    // answered.
    struct Row {
        const char* name;
        std::string steps; // O: open, G: Start, F: a Start that stops before the lower box, E: the user edits
                           // the lower box, S: a save, C: a cancelled save, X: a save that fails
        std::optional<bool> answer; // none: not asked
    };
    // Only a save that wrote the file settles a result; one cancelled or failed leaves it at risk.
    // A result or an edit after the save counts anew.
    const Row rows[] = {
        {"nothing made", "", {}},
        {"only opened", "O", {}},
        {"a result, answered no", "OG", false},
        {"a result, answered yes", "OG", true},
        {"a result saved", "OGS", {}},
        {"edited after the save", "OGSE", false},
        {"a new result after the save", "OGSG", false},
        {"an edit of the lower box", "E", false},
        {"the save cancelled", "OGC", false},
        {"the save failed", "OGX", false},
        {"a Start that left the lower box alone", "OF", {}},
    };
    put_file(folder_ / "a.con", "Object.absolutePosition 1/2/3\n");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeView view;
        FormController form(view, "Kelvadrin");
        view.lower_box_changed = [&form] { form.lower_box_edited(); };
        view.field(Field::offset_x) = "1";
        view.field(Field::offset_y) = "0";
        view.field(Field::offset_z) = "0";
        for (const char step : row.steps) {
            view.unmappable_in_field.clear();
            switch (step) {
            case 'O':
                form.open_script(file("a.con"));
                break;
            case 'F':
                // The same Start as G, but with a character in an offset that stops it before the
                // lower box is filled. It is cleared ahead of the next step.
                view.unmappable_in_field[Field::offset_x] = U'\u2603';
                [[fallthrough]];
            case 'G':
                form.shift_into_lower_box();
                break;
            case 'E':
                view.lower += "rem\r\n";
                form.lower_box_edited();
                break;
            default:
                // An empty answer cancels the dialog. The folder "gone" is never created, so a
                // save into it fails.
                view.files_chosen.push_back(step == 'C' ? std::nullopt
                        : step == 'X'                   ? std::optional(file("gone/out.con"))
                                                        : std::optional(file("out.con")));
                form.save_lower_box();
            }
        }
        view.errors.clear();
        if (row.answer)
            view.answers.push_back(*row.answer);
        // With no answer queued, FakeView says no. A question asked where none is due would
        // therefore also keep the form from closing.
        EXPECT_EQ(form.may_close(), row.answer.value_or(true));
        EXPECT_EQ(view.questions, row.answer ? std::vector{question} : std::vector<std::string>{});
    }
}

// A save over the opened script that another program has changed since is
// refused; opened again, it saves.
TEST_F(Form, SavingOverAChangedScriptIsRefused)
{
    put_file(folder_ / "a.con", "Object.absolutePosition 1/2/3\n");
    form_.open_script(file("a.con"));
    // Changes the file behind the form's back, after it was read and before it is saved. The
    // result is made from the old text, and saving it would lose the line added here.
    put_file(folder_ / "a.con", "Object.absolutePosition 1/2/3\nrem added\n");
    form_.shift_into_lower_box();
    view_.files_chosen = {file("a.con")};
    form_.save_lower_box();
    EXPECT_EQ(view_.errors,
        std::vector{
            file("a.con").shown + " was changed by another program since it was read; nothing was written"});
    EXPECT_EQ(file_contents(folder_ / "a.con"), "Object.absolutePosition 1/2/3\nrem added\n");

    view_.errors.clear();
    form_.open_script(file("a.con"));
    form_.shift_into_lower_box();
    // Two answers for two saves. The first changes the file itself, so the form has to take what
    // it wrote as the state it knows, or it would refuse the second as a change by another
    // program.
    view_.files_chosen = {file("a.con"), file("a.con")};
    form_.save_lower_box();
    form_.save_lower_box(); // over what it wrote
    EXPECT_TRUE(view_.errors.empty());
    // The offset of 10 makes 1/2/3 into 11/2/3, and the line added by the other program is kept.
    // The file had bare LF; it is written with the CR LF that opening put into the box.
    EXPECT_EQ(file_contents(folder_ / "a.con"), "Object.absolutePosition 11/2/3\r\nrem added\r\n");
}

} // namespace
} // namespace kelvadrin::form::test
