// What the map window is fed and when, and what the map does to the form,
// against a form and a map with no toolkit: each row a few steps of the user
// and what the map was given, in order.
#include "FakeView.h"
#include "FormController.h"
#include "MapWindowView.h"
#include "TempFolder.h"
#include "map_model.h"
#include "shift.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kelvadrin::form::test {
namespace {

// A map window that writes down what it was given.
class FakeMap : public MapWindowView {
public:
    // Tests set this to false to hide the map again; show_map() sets it as a real window would.
    bool shown = false;
    // Rows compare the whole log, so a call too many, a missing one or a changed order fails.
    std::vector<std::string> log;
    // Has to be set before tick_area() runs, as calling an empty std::function throws. Rig sets
    // it.
    std::function<void()> ticked; // the form's check box, clicked

    bool map_shown() override { return shown; }
    void show_map() override
    {
        shown = true;
        log.emplace_back("show");
    }
    // The bytes are copied into the log, so an entry stays valid after the caller's text is gone.
    void set_map_script(std::string_view bytes) override { log.push_back("script " + std::string(bytes)); }
    void set_map_shifted(std::string_view bytes) override { log.push_back("shifted " + std::string(bytes)); }
    void fit_map() override { log.emplace_back("fit"); }
    void set_map_decimal_separator(char separator) override
    {
        log.push_back(std::string("separator ") + separator);
    }
    void set_map_corners(const CornerTexts& c) override
    {
        log.push_back("corners " + c[0] + " " + c[1] + " " + c[2] + " " + c[3]);
    }
    void clear_map_area() override { log.emplace_back("no area"); }
    // Not in the log: given with the area each time.
    void set_map_turn(const std::optional<TurnTexts>& t) override { turn = t; }
    void set_map_offsets(const std::optional<OffsetTexts>& o) override { offsets = o; }
    std::optional<TurnTexts> turn;
    std::optional<OffsetTexts> offsets;
    // Writes the request down and runs nothing. A test calls update() itself where the window's
    // delayed call would come.
    void schedule_map_update() override { log.emplace_back("update later"); }
    void tick_area() override
    {
        // Logged before the callback, so anything the form feeds in answer to the tick would show
        // up after "tick".
        log.emplace_back("tick");
        ticked();
    }
    void bring_form_forward() override { log.emplace_back("form forward"); }
};

const std::string script = "Object.absolutePosition 1/2/3\r\n";
// What "Start" makes of script with Rig's offsets of 10, 0 and 0: x goes from 1 to 11.
const std::string moved = "Object.absolutePosition 11/2/3\r\n";

// A form with its map, fresh for each row.
struct Rig {
    kelvadrin::test::TempFolder folder_;
    FakeView view_;
    FakeMap map_;
    // Declared last because it is built from view_ and map_, and so it is also destroyed before
    // them.
    FormController form_{view_, "Kelvadrin", &map_};

    Rig()
    {
        // These callbacks hold this, so a Rig must not be copied or moved; the tests build one in
        // place.
        view_.lower_box_changed = [this] { form_.lower_box_edited(); };
        view_.upper_box_changed = [this] { form_.map()->upper_box_changed(); };
        map_.ticked = [this] {
            // The box is ticked before the form is told, so option_changed() already finds the new
            // state, as after a real click.
            view_.area = true;
            form_.option_changed(Option::area);
        };
        view_.upper = script;
        view_.lower.clear();
        view_.field(Field::offset_x) = "10";
        view_.field(Field::offset_y) = "0";
        view_.field(Field::offset_z) = "0";
        for (const Field corner : {Field::corner_x1, Field::corner_z1, Field::corner_x2, Field::corner_z2})
            view_.field(corner) = "";
    }

    // The user types into the upper box.
    void edit_upper(const std::string& text)
    {
        view_.upper = text;
        form_.map()->upper_box_changed();
    }
    void open(const std::string& text)
    {
        // Writes the text to a file first, so the script takes the form's own way of opening one.
        kelvadrin::test::put_file(folder_ / "a.con", text);
        form_.open_script({folder_ / "a.con", "a.con"});
    }
    void show_and_forget()
    {
        form_.map()->show();
        // Drops what showing the map fed, so a row lists just what its later steps cause.
        map_.log.clear();
    }
};

TEST(Map, IsFedTheBoxesWhileShownAndWhatItMissedWhenShown)
{
    struct Row {
        const char* name;
        std::function<void(Rig&)> steps;
        // The complete log expected after the steps, in order.
        std::vector<std::string> fed;
    };
    const Row rows[] = {
        {"shown: the upper box, no moves, no area, then the window", [](Rig& m) { m.form_.map()->show(); },
            {"script " + script, "shifted ", "separator ,", "no area", "show"}},
        {"hidden: nothing while the user opens, edits, starts",
            [](Rig& m) {
                // Each of these steps would feed a shown map. Hidden, not even "update later" may
                // be logged.
                m.open(moved);
                m.edit_upper(script);
                m.form_.shift_into_lower_box();
                m.form_.map()->update();
            },
            {}},
        {"hidden, then shown: the last of each box",
            [](Rig& m) {
                // Two edits and a "Start" while hidden: the first edit must leave no trace, as
                // showing the map feeds the boxes as they are then.
                m.edit_upper("rem\r\n");
                m.edit_upper(script);
                m.form_.shift_into_lower_box();
                m.form_.map()->show();
            },
            {"script " + script, "shifted " + moved, "separator ,", "no area", "show"}},
        {"shown again: only the area, the boxes are unchanged",
            [](Rig& m) {
                // The boxes were fed by the first show and have not changed, so they are not sent
                // again. The separator and the area are given at each show.
                m.show_and_forget();
                m.form_.map()->show();
            },
            {"separator ,", "no area", "show"}},
        {"shown: edits wait for the update, which feeds the last one once",
            [](Rig& m) {
                m.show_and_forget();
                m.edit_upper("rem\r\n");
                m.edit_upper(script);
                // Both edits asked for an update, but the first update() feeds the last text and
                // the second finds nothing new.
                m.form_.map()->update();
                m.form_.map()->update();
            },
            {"update later", "update later", "script " + script}},
        {"shown: an opened script at once, all of it in view",
            [](Rig& m) {
                m.show_and_forget();
                m.open(moved);
                // Must not feed the opened script a second time: the log holds it once, followed
                // by one "fit".
                m.form_.map()->update();
            },
            {"update later", "script " + moved, "fit"}},
        {"hidden: a script opened meanwhile, all of it in view when shown",
            [](Rig& m) {
                m.open(moved);
                m.form_.map()->show();
                // A marker that splits the log. The "fit" owed to the opened script comes before
                // it and not after, so showing the map uses it up.
                m.map_.log.emplace_back("shown again");
                m.form_.map()->show();
            },
            {"script " + moved, "fit", "shifted ", "separator ,", "no area", "show", "shown again",
                "separator ,", "no area", "show"}},
        {"shown: a good Start's moves, gone with an edit of the lower box",
            [](Rig& m) {
                m.show_and_forget();
                m.form_.shift_into_lower_box();
                // Setting the text does not go through an edit here, so the form is told by hand.
                // It answers with an empty shifted text at once, without waiting for an update.
                m.view_.lower = "edited";
                m.form_.lower_box_edited();
            },
            {"shifted " + moved, "shifted "}},
        {"shown: a failed Start draws no moves",
            [](Rig& m) {
                m.show_and_forget();
                m.form_.shift_into_lower_box();
                // "x" is no number, so the second "Start" fails. The moves of the first must go,
                // or the map would show a shift the fields no longer describe.
                m.view_.field(Field::offset_x) = "x";
                m.form_.shift_into_lower_box();
            },
            {"shifted " + moved, "shifted "}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new Rig for each row, as what was already fed to the map decides what is fed next.
        Rig rig;
        row.steps(rig);
        EXPECT_EQ(rig.map_.log, row.fed);
    }
}

TEST(Map, ShowsTheTypedAreaOnlyWhileTicked)
{
    // One Rig serves all rows, so each row has to reset what the one before may have left: the
    // unmappable characters, the tick, the fields and the log.
    Rig m;
    struct Row {
        const char* name;
        bool ticked;
        CornerTexts typed;
        std::optional<char32_t> unmappable;
        std::vector<std::string> fed;
    };
    const Row rows[] = {
        {"unticked", false, {"1", "2", "3", "4"}, {}, {"separator ,", "no area"}},
        {"ticked", true, {"1,5", "2", "-3", "4"}, {}, {"separator ,", "corners 1,5 2 -3 4"}},
        {"ticked, a corner no number: the map decides", true, {"x", "2", "3", "4"}, {},
            {"separator ,", "corners x 2 3 4"}},
        {"ticked, a corner 8-bit text lacks", true, {"1", "2", "3", "4"}, U'\u2603',
            {"separator ,", "no area"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m.view_.unmappable_in_field.clear();
        // Comes before the fields are changed, so the log holds just what area_changed() feeds.
        m.show_and_forget();
        m.view_.area = row.ticked;
        // The same order as CornerTexts: x1, z1, x2, z2. Both are read by index below.
        const Field corners[] = {Field::corner_x1, Field::corner_z1, Field::corner_x2, Field::corner_z2};
        for (std::size_t i = 0; i < 4; ++i)
            m.view_.field(corners[i]) = row.typed[i];
        if (row.unmappable)
            m.view_.unmappable_in_field[Field::corner_z2] = *row.unmappable;
        // The separator is expected ahead of the corners, as their texts can be read only once the
        // notation is known.
        m.form_.map()->area_changed();
        EXPECT_EQ(m.map_.log, row.fed);
    }
    // Hidden, the map hears nothing of the fields.
    m.map_.shown = false;
    // Without this the last row's entries would still be in the log and the check for silence
    // would fail.
    m.map_.log.clear();
    m.form_.map()->area_changed();
    EXPECT_TRUE(m.map_.log.empty());
}

TEST(Map, ADrawnAreaFillsTheFieldsAndTicksTheBox)
{
    Rig m;
    // The second round runs on the same Rig, with the area of the first still in the fields; only
    // the tick is set anew.
    for (const bool ticked_before : {false, true}) {
        SCOPED_TRACE(ticked_before ? "ticked before" : "unticked before");
        m.view_.area = ticked_before;
        m.show_and_forget();
        m.form_.map()->area_drawn({"-12,500", "0,000", "30,250", "40,000"});
        EXPECT_EQ(m.view_.field(Field::corner_x1), "-12,500");
        EXPECT_EQ(m.view_.field(Field::corner_z1), "0,000");
        EXPECT_EQ(m.view_.field(Field::corner_x2), "30,250");
        EXPECT_EQ(m.view_.field(Field::corner_z2), "40,000");
        EXPECT_TRUE(m.view_.area);
        // The map has the area it drew; the tick's own change feeds nothing back.
        EXPECT_EQ(m.map_.log, ticked_before ? std::vector<std::string>{} : std::vector<std::string>{"tick"});
        // A Start after it moves only what lies within.
        m.view_.upper = "Object.absolutePosition 0/0/0\r\nObject.absolutePosition 100/0/0\r\n";
        // The drawn area runs from x -12.5 to 30.25 and z 0 to 40. The object at 0/0/0 lies on its
        // lower edge and moves by 10; the one at x 100 stays.
        m.form_.shift_into_lower_box();
        EXPECT_EQ(m.view_.lower, "Object.absolutePosition 10/0/0\r\nObject.absolutePosition 100/0/0\r\n");
    }
}

TEST(Map, AChosenObjectPutsTheCaretOnItsLineInFront)
{
    Rig m;
    m.show_and_forget();
    // The line goes to the caret unchanged, with no step between counting from zero and from one.
    m.form_.map()->line_chosen(41);
    EXPECT_EQ(m.view_.caret_line, 41u);
    EXPECT_EQ(m.map_.log, std::vector<std::string>{"form forward"});
}

TEST(Map, IsFedTheTurnAsStartReadsIt)
{
    struct Row {
        const char* name;
        bool area;
        std::string angle, pivot_x, pivot_z;
        // The pivot inside is empty when neither pivot field is filled. Its texts are passed on as
        // typed, even "x", which is no number.
        std::optional<TurnTexts> fed;
    };
    const Row rows[] = {
        {"no angle: the handle at 0 about the area's centre", true, "", "", "", TurnTexts{"", std::nullopt}},
        {"about the area's centre", true, "30", "", "", TurnTexts{"30", std::nullopt}},
        {"a pivot field left empty takes the centre's", true, "30", "", "7",
            TurnTexts{"30", PivotTexts{"2", "7"}}},
        {"no pivot and no area: no pivot", false, "30", "", "", TurnTexts{"30", std::nullopt}},
        {"about the pivot typed", false, "-37,5", "1", "x", TurnTexts{"-37,5", PivotTexts{"1", "x"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig m;
        m.view_.area = row.area;
        const Field corners[] = {Field::corner_x1, Field::corner_z1, Field::corner_x2, Field::corner_z2};
        // The centre of this area is x 2, z 5, which is where the "2" for an empty pivot x comes
        // from.
        const char* typed[] = {"0", "0", "4", "10"};
        for (std::size_t i = 0; i < 4; ++i)
            m.view_.field(corners[i]) = typed[i];
        m.view_.field(Field::turn_angle) = row.angle;
        m.view_.field(Field::pivot_x) = row.pivot_x;
        m.view_.field(Field::pivot_z) = row.pivot_z;
        m.form_.map()->show();
        // Stops the test here if there is no turn, as the next lines look inside both optionals.
        ASSERT_EQ(m.map_.turn.has_value(), row.fed.has_value());
        EXPECT_EQ(m.map_.turn->angle, row.fed->angle);
        EXPECT_EQ(m.map_.turn->pivot, row.fed->pivot);
        // The offsets are fed beside the turn whatever the row, here Rig's own.
        EXPECT_EQ(m.map_.offsets, (OffsetTexts{"10", "0", "0"}));
    }
    // A field 8-bit text lacks: no turn.
    Rig m;
    m.view_.field(Field::turn_angle) = "30";
    // The angle itself is good, but one unreadable pivot field is enough to hold back the whole
    // turn.
    m.view_.unmappable_in_field[Field::pivot_z] = U'\u2603';
    m.form_.map()->show();
    EXPECT_FALSE(m.map_.turn);
}

// A map window as both windows make it: the model itself, fed by the form's
// rules.
class ModelMap : public MapWindowView {
public:
    map::MapModel model;

    // Counts as shown from the start, so the form feeds the model without waiting for show_map().
    bool map_shown() override { return true; }
    void show_map() override { }
    void set_map_script(std::string_view bytes) override { model.set_script(bytes); }
    void set_map_shifted(std::string_view bytes) override { model.set_shifted(bytes); }
    void fit_map() override { model.show_all(); }
    void set_map_decimal_separator(char separator) override { model.set_decimal_separator(separator); }
    void set_map_corners(const CornerTexts& corners) override { model.set_corners(corners); }
    void clear_map_area() override { model.clear_area(); }
    void set_map_turn(const std::optional<TurnTexts>& turn) override { model.set_turn(turn); }
    void set_map_offsets(const std::optional<OffsetTexts>& offsets) override { model.set_offsets(offsets); }
    // Nothing is scheduled, so a test has to feed box changes through show() or update() itself.
    void schedule_map_update() override { }
    void tick_area() override { }
    void bring_form_forward() override { }
};

// The handle dragged on the map sets "Drehung", and what the map showed
// while dragging is what "Start" then does, with the offsets and a pivot
// field left empty.
TEST(Map, TheDraggedTurnIsWhatStartDoes)
{
    // The view and the map come before the form that is built from them, so they outlive it.
    FakeView view;
    ModelMap map;
    FormController form(view, "Kelvadrin", &map);
    view.lower_box_changed = [&] { form.lower_box_edited(); };
    // The hut has its rotation after its position and the fence before it, the template has none,
    // and the tree lies outside the area. The fence also mixes both notations in one position.
    view.upper = "Object.create Hut\r\n"
                 "Object.absolutePosition 40/5/45\r\n"
                 "Object.rotation 12.5/0/0\r\n"
                 "Object.create Fence\r\n"
                 "Object.rotation 170/0/0\r\n"
                 "Object.absolutePosition 61,25/5/38.5\r\n"
                 "Object.create Tree\r\n"
                 "Object.absolutePosition 0/5/0\r\n"
                 "ObjectTemplate.position 52/2/55\r\n";
    view.lower.clear();
    view.area = true;
    // The centre is (55, 55). With 50 typed for the pivot's x and its z left empty, the turn goes
    // about (50, 55).
    const CornerTexts corners{"30", "30", "80", "80"};
    for (std::size_t i = 0; i < corners.size(); ++i)
        view.field(corner_fields[i]) = corners[i];
    view.field(Field::offset_x) = "10";
    view.field(Field::offset_y) = "0,5";
    view.field(Field::offset_z) = "-24,12";
    view.field(Field::pivot_x) = "50";
    // The model needs a size before screen points mean anything, so this comes before the handle
    // is asked for.
    map.model.resize(240, 240);
    form.map()->show();
    // Dragged from above the pivot to its right, a quarter turn.
    ASSERT_TRUE(map.model.handle());
    const map::ScreenPoint grip = *map.model.handle();
    const map::ScreenPoint pivot = map.model.viewport().to_screen(*map.model.pivot());
    map.model.press(map::MouseButton::left, grip);
    // Three pixels below the level of the pivot, so about 94 degrees clockwise from straight up.
    // With true as the last argument the angle still comes out as 90.
    const map::ScreenPoint east{pivot.x + 40, pivot.y + 3};
    map.model.move_to(east, true);
    // Copied while the drag is still on, as the preview belongs to it and finish_drag() ends it.
    const std::vector<map::Move> previewed = map.model.preview().moves;
    const map::MapModel::DragEnd end = map.model.finish_drag(map::MouseButton::left, east, true);
    ASSERT_TRUE(end.angle);
    // The model does not write to the form. The angle it hands back has to be passed on, and
    // "Start" then reads it from the field.
    form.map()->angle_dragged(*end.angle);
    EXPECT_EQ(view.field(Field::turn_angle), "90");

    form.shift_into_lower_box();
    // The message is built only when the check fails, so front() is not called on an empty list.
    ASSERT_TRUE(view.errors.empty()) << view.errors.front();
    // Worked out from the two boxes alone, so it shows what "Start" really wrote, not what the
    // model expected.
    const std::vector<map::Move> started
        = map::find_moves(map::find_points(view.upper), map::find_points(view.lower));
    // The hut, the fence and the sound; not the tree outside.
    ASSERT_EQ(previewed.size(), 3U);
    ASSERT_EQ(started.size(), previewed.size());
    for (std::size_t i = 0; i < started.size(); ++i) {
        SCOPED_TRACE(i);
        // Compared exactly, with no tolerance: the preview has to give the very numbers that are
        // read back from the text "Start" wrote.
        EXPECT_EQ(previewed[i].from.line, started[i].from.line);
        EXPECT_EQ(previewed[i].to.x, started[i].to.x);
        EXPECT_EQ(previewed[i].to.z, started[i].to.z);
        EXPECT_EQ(previewed[i].to.heading, started[i].to.heading);
    }
    // After "Start" the moves the map draws, headings and all, are those.
    ASSERT_EQ(map.model.moves().size(), started.size());
    // The first move is the hut's, which has a rotation, so there is a heading to draw.
    EXPECT_TRUE(map.model.heading_tick(map.model.moves().front()));
}

} // namespace
} // namespace kelvadrin::form::test
