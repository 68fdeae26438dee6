/*
 * Checks the exact wording of the message builders in FormTexts.h by calling them with fixed
 * values and comparing whole strings. Line numbers go in counted from zero and come out counted
 * from one, sizes go in as bytes and come out in millions of bytes. The list of places that
 * "Start" left takes two separate vectors, for positions and for headings, and merges them into
 * one text. Each test stands alone and shares no state.
 */
#include "FormTexts.h"

#include "headings.h"
#include "variables.h"

#include <gtest/gtest.h>

namespace kelvadrin {
namespace {

TEST(FormTexts, BoxLinesCountFromOne)
{
    EXPECT_EQ(box_line_place(Box::upper, 2), "Line 3 of the upper box");
    EXPECT_EQ(box_line_place(Box::lower, 0), "Line 1 of the lower box");
}

TEST(FormTexts, UnmappableNamesTheCharacterAndItsCode)
{
    // The code is in hexadecimal with at least four digits: U+03A9 keeps its leading zero, while
    // U+1F600 runs to five.
    EXPECT_EQ(unmappable_message("Line 3 of the upper box", U'\u03A9'),
        "Line 3 of the upper box holds the character '\u03A9' (U+03A9), which an 8-bit script cannot hold");
    EXPECT_EQ(unmappable_message("Wert 1", U'\u2603'),
        "Wert 1 holds the character '\u2603' (U+2603), which an 8-bit script cannot hold");
    EXPECT_EQ(unmappable_message("x", U'\u0100'),
        "x holds the character '\u0100' (U+0100), which an 8-bit script cannot hold");
    EXPECT_EQ(unmappable_message("x", U'\U0001F600'),
        "x holds the character '\U0001F600' (U+1F600), which an 8-bit script cannot hold");
}

TEST(FormTexts, TooLargeNamesTheScriptAndItsSize)
{
    // MB here means a million bytes: 734,003,200 gives 734.0, where units of 1,048,576 bytes would
    // give 700.
    EXPECT_EQ(too_large_message("/maps/big.con", 734'003'200),
        "Out of memory: the script /maps/big.con (734.0 MB) is too large for the window; kelvadrin-shift "
        "shifts it with less memory");
    struct Row {
        std::uint64_t size;
        const char* shown; // to the nearest tenth of a million bytes
    };
    // The last two sizes sit on either side of a rounding step: 1,949,999 goes down to 1.9, and
    // one byte more goes up to 2.0.
    for (const Row row : {Row{49'999, "(0.0 MB)"}, Row{1'949'999, "(1.9 MB)"}, Row{1'950'000, "(2.0 MB)"}})
        EXPECT_NE(too_large_message("a", row.size).find(row.shown), std::string::npos) << row.size;
}

// What Start left is listed in line order, positions and headings mixed, the
// script's names as Windows-1252, and cut after the most it shows.
TEST(FormTexts, LeftAsTheyAreListsEachPlaceInLineOrder)
{
    using P = LeftPosition::Reason;
    using H = LeftHeading::Reason;
    // Line index 6 is told as "Zeile 7", and the trailing 2 of the second entry as "in Zeile 3".
    // The byte E4 must come out as "ä" in the UTF-8 message.
    const std::vector<LeftPosition> positions{
        {6, "v_a", P::undeclared, 0}, {9, "v_\xE4", P::used_by_rotation, 2}};
    // Indices 1 and 7 fall before and between the positions' 6 and 9, so appending one list to the
    // other would give the wrong order.
    const std::vector<LeftHeading> headings{{1, "Crate", H::no_rotation, 0}, {7, "", H::split, 0}};
    EXPECT_EQ(left_as_they_are_message({}, {}), "");
    EXPECT_EQ(left_as_they_are_message(positions, headings),
        "„Start“ hat 4 Stellen gelassen, wie sie sind:\n"
        "Zeile 2: „Crate“ hat keine Zeile „Object.rotation“: seine Position wurde gedreht, seine Ausrichtung "
        "nicht\n"
        "Zeile 7: „v_a“ ist in diesem Skript nicht deklariert; die Position bleibt, wie sie ist\n"
        "Zeile 8: Das Objekt hat Positionen innerhalb und außerhalb des Bereichs; die Ausrichtung bleibt, "
        "wie sie "
        "ist\n"
        "Zeile 10: „v_ä“ dient als Position und in Zeile 3 als Ausrichtung und bleibt, wie es ist");
    // With a limit of 2 the first line still counts all 4 places, and the last line tells the 2
    // that were cut.
    EXPECT_EQ(left_as_they_are_message(positions, headings, 2),
        "„Start“ hat 4 Stellen gelassen, wie sie sind:\n"
        "Zeile 2: „Crate“ hat keine Zeile „Object.rotation“: seine Position wurde gedreht, seine Ausrichtung "
        "nicht\n"
        "Zeile 7: „v_a“ ist in diesem Skript nicht deklariert; die Position bleibt, wie sie ist\n"
        "und 2 weitere");
}

} // namespace
} // namespace kelvadrin
