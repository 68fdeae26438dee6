/*
 * Drives a TextModel through edits, undo and redo, caret motions, selections and line marks,
 * mostly by tables whose rows each start from a fresh model made by holding(). A Step is a
 * callable on the model, so one loop can run quite different actions. Offsets count bytes from the
 * start of the text, and a position never rests between the CR and LF of a break. Line counts
 * after an edit are compared with those of a model newly assigned the same text, which shows up
 * line data that the edit left stale.
 */
#include "TextModel.h"

#include "lines.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kelvadrin::text {
namespace {

using Step = std::function<void(TextModel&)>;

// A model holding `text` with the caret at `caret` (and the anchor at `anchor`).
TextModel holding(std::string_view text, std::size_t caret = 0, std::size_t anchor = no_limit)
{
    // The function returns a value, so a failed assign can be reported with EXPECT but not with
    // ASSERT, which needs a void function.
    TextModel model;
    EXPECT_TRUE(model.assign(text));
    // The anchor comes first, then the caret. With the anchor left at no_limit both are the
    // caret's offset and nothing is selected.
    model.select({anchor == no_limit ? caret : anchor, caret});
    return model;
}

TEST(TextModel, LinesByTheBoxRules)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines; // as shown, the empty one after a last break included
    };
    const Case cases[] = {
        {"", {""}},
        {"A", {"A"}},
        {"A\r\n", {"A", ""}},
        {"A\r\nB", {"A", "B"}},
        {"A\r\n\r\n", {"A", "", ""}},
        {"A\rB\nC\r\n", {"A\rB\nC", ""}},
        {"A\r\r\nB", {"A\r", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const TextModel model = holding(c.text);
        ASSERT_EQ(model.lines(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(model.line(i), c.lines[i]);
        // The lines the form counts: the shown ones less an empty last one.
        EXPECT_EQ(
            count_lines(model.bytes()), model.lines() - (model.line(model.lines() - 1).empty() ? 1 : 0));
    }
}

TEST(TextModel, Edits)
{
    struct Case {
        const char* name;
        std::string text;
        // The rows give the caret first, the reverse of the order select takes. Equal values mean
        // no selection.
        std::size_t caret, anchor;
        Step edit;
        std::string after;
        std::size_t caret_after;
    };
    const Case cases[] = {
        {"typing inserts at the caret", "AB", 1, 1, [](TextModel& m) { m.insert("x"); }, "AxB", 2},
        {"typing replaces the selection", "ABCD", 3, 1, [](TextModel& m) { m.insert("x"); }, "AxD", 2},
        {"Enter breaks the line", "AB", 1, 1, [](TextModel& m) { m.insert("\r\n"); }, "A\r\nB", 3},
        {"backspace takes a character", "AB", 2, 2, [](TextModel& m) { m.erase_back(); }, "A", 1},
        {"backspace takes a whole break", "A\r\nB", 3, 3, [](TextModel& m) { m.erase_back(); }, "AB", 1},
        {"backspace at the start does nothing", "AB", 0, 0, [](TextModel& m) { m.erase_back(); }, "AB", 0},
        {"delete takes a whole break", "A\r\nB", 1, 1, [](TextModel& m) { m.erase_forward(); }, "AB", 1},
        {"delete at the end does nothing", "AB", 2, 2, [](TextModel& m) { m.erase_forward(); }, "AB", 2},
        {"delete takes the selection", "ABCD", 1, 3, [](TextModel& m) { m.erase_forward(); }, "AD", 1},
        {"Ctrl+Backspace takes the word", "one two", 7, 7, [](TextModel& m) { m.erase_back(true); }, "one ",
            4},
        {"Ctrl+Delete takes word and blanks", "one two", 0, 0, [](TextModel& m) { m.erase_forward(true); },
            "two", 0},
        {"a range", "A\r\nB\r\nC", 0, 0,
            [](TextModel& m) {
                // The end is exclusive: bytes 1 to 5 are the break, B and the second break, so A
                // and C remain around the dash and the caret follows it at 2.
                m.replace({1, 6}, "-");
            },
            "A-C", 2},
        {"a range given backwards", "ABCD", 0, 0,
            [](TextModel& m) {
                // The ends are put in order first, so this removes bytes 1 and 2, "BC".
                m.replace({3, 1}, "");
            },
            "AD", 1},
        // A range's end between CR and LF is put before the CR: the break stays whole.
        {"a range never splits a break", "A\r\nB", 0, 0,
            [](TextModel& m) {
                m.replace({0, 2}, "");
            },
            "\r\nB", 0},
        {"the whole text", "A\r\nB", 1, 1,
            [](TextModel& m) {
                m.select_all();
                m.insert("new", EditKind::other);
            },
            "new", 3},
        {"a lone LF typed after a CR makes a break", "A\r", 2, 2, [](TextModel& m) { m.insert("\n"); },
            "A\r\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextModel model = holding(c.text, c.caret, c.anchor);
        c.edit(model);
        EXPECT_EQ(model.bytes(), c.after);
        EXPECT_EQ(model.caret(), c.caret_after);
        // An edit leaves no selection behind, so the anchor is expected where the caret is.
        EXPECT_EQ(model.anchor(), c.caret_after);
        // Joining and splitting breaks must update the count: "A\r" is one line, and the LF typed
        // after it makes two.
        EXPECT_EQ(model.lines(), holding(c.after).lines());
    }
}

TEST(TextModel, UndoAndRedo)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t caret;
        std::vector<Step> steps;
        int undos;
        std::string after;
        std::size_t caret_after;
    };
    // The lambda keeps a view, not a copy, so the bytes must outlive the step; the string literals
    // passed below do.
    const auto type = [](std::string_view bytes) { return [bytes](TextModel& m) { m.insert(bytes); }; };
    const auto back = [](TextModel& m) { m.erase_back(); };
    const auto forward = [](TextModel& m) { m.erase_forward(); };
    const auto left = [](TextModel& m) { m.move(Motion::character_left); };
    // One undo takes back a whole run of the same kind of edit. A caret move, a line break or a
    // change from typing to deleting starts a new step. In the second row "x", a move left and "y"
    // make "AyxB", and one undo removes the "y" alone, giving "AxB" with the caret at 1.
    const Case cases[] = {
        {"a run of typing at once", "AB", 1, {type("x"), type("y"), type("z")}, 1, "AB", 1},
        {"a move ends the run", "AB", 1, {type("x"), left, type("y")}, 1, "AxB", 1},
        {"a line break ends the run", "", 0, {type("a"), type("\r\n"), type("b")}, 1, "a\r\n", 3},
        {"a run of backspaces", "ABCD", 4, {back, back, back}, 1, "ABCD", 4},
        {"a run of deletes", "ABCD", 0, {forward, forward}, 1, "ABCD", 0},
        {"typing then deleting: two steps", "", 0, {type("a"), type("b"), back}, 1, "ab", 2},
        {"two steps undone", "", 0, {type("a"), type("b"), back}, 2, "", 0},
        {"more undos than steps", "A", 0, {type("x")}, 3, "A", 0},
        {"a selection typed over comes back selected", "ABCD", 0,
            {[](TextModel& m) {
                 // Undo puts the caret back at 3, where it stood before the typing, and not at 1,
                 // where the replaced range starts.
                 m.select({1, 3});
             },
                type("x")},
            1, "ABCD", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextModel model = holding(c.text, c.caret);
        for (const Step& step : c.steps)
            step(model);
        // Text and caret are noted before the undos, since the redos below have to arrive at both
        // again.
        const std::string edited(model.bytes());
        const std::size_t edited_caret = model.caret();
        // Undo with nothing left to take back has no effect, so three undos of one step still give
        // "A".
        for (int i = 0; i < c.undos; ++i)
            model.undo();
        EXPECT_EQ(model.bytes(), c.after);
        EXPECT_EQ(model.caret(), c.caret_after);
        EXPECT_EQ(model.lines(), holding(c.after).lines());
        // redo returns false once nothing is left to redo, which ends the loop.
        while (model.redo()) { }
        EXPECT_EQ(model.bytes(), edited);
        EXPECT_EQ(model.caret(), edited_caret);
    }
}

TEST(TextModel, AnEditAfterUndoDropsTheRedo)
{
    TextModel model = holding("A", 1);
    model.insert("x");
    model.undo();
    // With the caret at the start the new edit gives "yA", which can't be mistaken for the undone
    // "Ax".
    model.move(Motion::text_start);
    model.insert("y");
    EXPECT_FALSE(model.can_redo());
    EXPECT_FALSE(model.redo());
    EXPECT_EQ(model.bytes(), "yA");
}

TEST(TextModel, AssignedTextHasNoUndo)
{
    TextModel model = holding("A", 1);
    model.insert("x");
    model.set_marks(Mark::changed, {0});
    ASSERT_TRUE(model.assign("B\r\nC"));
    EXPECT_FALSE(model.can_undo());
    EXPECT_EQ(model.caret(), 0U);
    EXPECT_TRUE(model.marks(Mark::changed).empty());
}

TEST(TextModel, Motions)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t caret, anchor;
        Motion motion;
        bool extend;
        std::size_t caret_after, anchor_after;
    };
    // "ab cd\r\n\tx\r\nlonger line" has lines at 0, 7 and 11.
    const std::string text = "ab cd\r\n\tx\r\nlonger line";
    const Case cases[] = {
        {"right", text, 0, 0, Motion::character_right, false, 1, 1},
        {"right over a break", text, 5, 5, Motion::character_right, false, 7, 7},
        {"left over a break", text, 7, 7, Motion::character_left, false, 5, 5},
        {"right with Shift selects", text, 1, 1, Motion::character_right, true, 2, 1},
        {"left ends a selection at its start", text, 4, 1, Motion::character_left, false, 1, 1},
        {"right ends a selection at its end", text, 1, 4, Motion::character_right, false, 4, 4},
        {"left at the start stays", text, 0, 0, Motion::character_left, false, 0, 0},
        {"word right", text, 0, 0, Motion::word_right, false, 3, 3},
        {"word right stops at the line end", text, 3, 3, Motion::word_right, false, 5, 5},
        {"word right from the line end", text, 5, 5, Motion::word_right, false, 7, 7},
        {"word left", text, 5, 5, Motion::word_left, false, 3, 3},
        {"word left from a line start", text, 7, 7, Motion::word_left, false, 5, 5},
        {"home", text, 9, 9, Motion::line_start, false, 7, 7},
        {"end", text, 7, 7, Motion::line_end, false, 9, 9},
        {"end with Shift", text, 8, 8, Motion::line_end, true, 9, 8},
        {"Ctrl+Home", text, 15, 15, Motion::text_start, false, 0, 0},
        {"Ctrl+End with Shift", text, 3, 3, Motion::text_end, true, 22, 3},
        {"down keeps the column", text, 2, 2, Motion::line_down, false, 7, 7}, // column 2 lies within the tab
        {"up to a shorter line", text, 21, 21, Motion::line_up, false, 9, 9},
        {"down on the last line stays", text, 12, 12, Motion::line_down, false, 12, 12},
        {"up on the first line stays", text, 2, 2, Motion::line_up, false, 2, 2},
        {"page down stops at the last line", text, 1, 1, Motion::page_down, false, 12, 12},
        {"page up with Shift", text, 14, 14, Motion::page_up, true, 3, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextModel model = holding(c.text, c.caret, c.anchor);
        model.move(c.motion, c.extend, 5);
        EXPECT_EQ(model.caret(), c.caret_after);
        EXPECT_EQ(model.anchor(), c.anchor_after);
    }
}

// Up and down come back to the column they started from, past short lines.
TEST(TextModel, UpAndDownKeepTheirColumn)
{
    // The lines start at 0, 8 and 12. Column 5 lies past the end of "ab", so the caret stops at
    // 10.
    TextModel model = holding("abcdef\r\nab\r\nabcdef", 5);
    model.move(Motion::line_down);
    EXPECT_EQ(model.caret(), 10U);
    // The remembered column 5 gives 12 + 5 = 17; going by the caret's column at offset 10, which
    // is 2, would give 14.
    model.move(Motion::line_down);
    EXPECT_EQ(model.caret(), 17U);
}

TEST(TextModel, Columns)
{
    const TextModel model = holding("a\tb\r\n\t\tc");
    struct Case {
        std::size_t offset, column;
    };
    for (const Case& c : {Case{0, 0}, {1, 1}, {2, 8}, {3, 9}, {5, 0}, {6, 8}, {7, 16}, {8, 17}})
        EXPECT_EQ(model.column(c.offset), c.column) << c.offset;
    // The first tab spans columns 1 to 8: column 4 is nearer to 1 and gives offset 1, column 5 is
    // nearer to 8 and gives offset 2. A tie goes to the left edge, as column 12 does between 8 and
    // 16. A column past the line gives the line's end, before its break.
    struct Back {
        std::size_t line, column, offset;
    };
    // A column within a tab gives the nearer of its edges.
    for (const Back& c : {Back{0, 4, 1}, {0, 5, 2}, {0, 9, 3}, {0, 99, 3}, {1, 12, 6}, {1, 13, 7}})
        EXPECT_EQ(model.offset_at_column(c.line, c.column), c.offset) << c.line << ", " << c.column;
}

TEST(TextModel, Selecting)
{
    struct Case {
        const char* name;
        Step select;
        std::string selected;
    };
    // Useful offsets: the dot is 6, the second word runs from 7 to 22, the first CR and LF are 31
    // and 32, the empty line starts at 33 and "end" at 35.
    const std::string text = "Object.absolutePosition 1.5/2/3\r\n\r\nend";
    const Case cases[] = {
        {"a word", [](TextModel& m) { m.select_word(9); }, "absolutePosition"},
        {"a word from its last letter", [](TextModel& m) { m.select_word(22); }, "absolutePosition"},
        {"other characters", [](TextModel& m) { m.select_word(6); }, "."},
        {"nothing on an empty line", [](TextModel& m) { m.select_word(33); }, ""},
        {"a line with its break", [](TextModel& m) { m.select_line(0); },
            "Object.absolutePosition 1.5/2/3\r\n"},
        {"the last line", [](TextModel& m) { m.select_line(2); }, "end"},
        {"a line past the end: nothing", [](TextModel& m) { m.select_line(3); }, ""},
        {"all", [](TextModel& m) { m.select_all(); }, text},
        {"a caret between CR and LF goes before the CR", [](TextModel& m) { m.set_caret(32, false); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextModel model = holding(text);
        c.select(model);
        EXPECT_EQ(model.selected(), c.selected);
    }
    TextModel model = holding(text);
    // The last table row shows that nothing gets selected; this shows where the caret went.
    model.set_caret(32);
    EXPECT_EQ(model.caret(), 31U);
}

TEST(TextModel, MarksMoveWithTheirLines)
{
    struct Case {
        const char* name;
        Step edit;
        std::vector<std::size_t> marks;
    };
    // Lines 0 to 4 hold "a" to "e"; 1 and 3 are marked.
    const Case cases[] = {
        {"a line inserted before",
            [](TextModel& m) {
                // One new line above both marks moves each down by one.
                m.replace({0, 0}, "new\r\n");
            },
            {2, 4}},
        {"Enter at the start of a marked line",
            [](TextModel& m) {
                m.replace({3, 3}, "\r\n");
            },
            {2, 4}},
        {"Enter at its end",
            [](TextModel& m) {
                m.replace({4, 4}, "\r\n");
            },
            {1, 4}},
        {"a marked line deleted whole",
            [](TextModel& m) {
                // Bytes 3 to 5 are "b" and its break. Its mark goes with it, and the mark of "d"
                // moves up from 3 to 2.
                m.replace({3, 6}, "");
            },
            {2}},
        {"an edit within a marked line",
            [](TextModel& m) {
                m.replace({3, 4}, "x");
            },
            {1, 3}},
        {"lines joined: the first keeps its mark",
            [](TextModel& m) {
                m.replace({4, 6}, "");
            },
            {1, 2}},
        {"an edit after them",
            [](TextModel& m) {
                m.replace({12, 13}, "x\r\ny");
            },
            {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextModel model = holding("a\r\nb\r\nc\r\nd\r\ne");
        // The marks are given out of order on purpose: marks() lists them ascending.
        model.set_marks(Mark::changed, {3, 1});
        c.edit(model);
        EXPECT_EQ(model.marks(Mark::changed), c.marks);
    }
}

TEST(TextModel, MarksOnlyOnLinesThatExist)
{
    TextModel model = holding("a\r\nb");
    model.set_marks(Mark::failing, {5, 1, 1});
    EXPECT_EQ(model.marks(Mark::failing), std::vector<std::size_t>{1});
    EXPECT_TRUE(model.marked(Mark::failing, 1));
    // Each kind of mark is held apart: a failing line does not count as changed.
    EXPECT_FALSE(model.marked(Mark::changed, 1));
}

// A text or an edit beyond the limit is refused and changes nothing, as one
// the memory is lacking for would.
TEST(TextModel, RefusedBeyondItsLimit)
{
    // The limit is 8 bytes, and the text assigned next takes 6 of them, its break included.
    TextModel model(8);
    ASSERT_TRUE(model.assign("1234\r\n"));
    model.set_caret(4);
    EXPECT_FALSE(model.assign("123456789"));
    // What counts is the size after the edit: 6 + 3 = 9 is refused here, while "ab" below makes
    // exactly 8 and is accepted.
    EXPECT_FALSE(model.insert("abc"));
    EXPECT_FALSE(model.replace({0, 0}, "123456789"));
    EXPECT_EQ(model.bytes(), "1234\r\n");
    EXPECT_EQ(model.caret(), 4U);
    // A refused edit must leave no undo step either.
    EXPECT_FALSE(model.can_undo());
    EXPECT_TRUE(model.insert("ab"));
    EXPECT_EQ(model.bytes(), "1234ab\r\n");
}

TEST(TextModel, MemoryToHoldGrowsWithTheText)
{
    EXPECT_GE(memory_to_hold(37'000'000, 1'000'000), 37'000'000U + 4'000'000U); // a start 4 bytes
    // The upper bound keeps the estimate below three times the text's size for this mix of bytes
    // and lines.
    EXPECT_LT(memory_to_hold(37'000'000, 1'000'000), 3 * 37'000'000U);
    // The sum stops at the largest value; wrapping round would make a huge text seem to need
    // little memory.
    EXPECT_EQ(memory_to_hold(~0ULL, ~0ULL), ~0ULL);
}

} // namespace
} // namespace kelvadrin::text
