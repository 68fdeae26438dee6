/*
 * Small tables pin how text is split into lines and how breaks are turned into CR LF. count_lines
 * and copy_lines split at CR LF alone, while line_of_first_nul and normalize_line_breaks also end
 * a line at a lone CR or LF. The normalisation is checked twice: by table, and against the byte
 * loop normalized_by_hand, whose result also confirms the length normalized_size gives.
 */
#include "lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvadrin {
namespace {

TEST(Lines, CountsAndCopies)
{
    struct Case {
        std::string text;
        std::size_t count;
        std::string copy;
    };
    const Case cases[] = {
        {"", 0, ""},
        {"A", 1, "A\r\n"},
        {"A\r\n", 1, "A\r\n"},
        {"A\r\nB", 2, "A\r\nB\r\n"},
        {"A\r\n\r\n", 2, "A\r\n\r\n"},
        {"\r\n", 1, "\r\n"},
        {"A\rB\nC", 1, "A\rB\nC\r\n"}, // only CR LF separates lines
        {"A\r\r\n", 1, "A\r\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(count_lines(c.text), c.count);
        EXPECT_EQ(copy_lines(c.text), c.copy);
    }
}

TEST(Lines, LineOfTheFirstNul)
{
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        // Counted from 1; 0 means the bytes hold no NUL.
        std::size_t line;
    };
    const Case cases[] = {
        {"", 0},
        {"A\r\nB\r\n", 0},
        {"\0"s, 1},
        {"A\0B\0"s, 1},
        {"A\r\nB\0"s, 2},
        {"A\rB\nC\r\n\0"s, 4}, // a lone CR and a lone LF each end a line
        {"A\r\0"s, 2}, // the CR before the NUL is a lone one
        {"A\n\r\n\0"s, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(line_of_first_nul(c.bytes), c.line) << testing::PrintToString(c.bytes);
}

TEST(Lines, NormalizesLineBreaks)
{
    struct Case {
        std::string bytes, text;
    };
    const Case cases[] = {
        {"", ""},
        {"A\nB\n", "A\r\nB\r\n"},
        {"A\rB\r", "A\r\nB\r\n"},
        {"A\r\nB", "A\r\nB"},
        {"\n\r", "\r\n\r\n"},
        {"\r\r\n\n", "\r\n\r\n\r\n"},
        {"A\n\r\nB\r", "A\r\n\r\nB\r\n"},
        {"\xEF\xBB\xBF"
         "caf\xE9\xA0\x81\n",
            "\xEF\xBB\xBF"
            "caf\xE9\xA0\x81\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const std::string text = normalize_line_breaks(c.bytes);
        EXPECT_EQ(text, c.text);
        // Normalised text must come back unchanged, since a CR LF already counts as one break.
        EXPECT_EQ(normalize_line_breaks(text), text);
    }
}

// Byte by byte, the plain way.
std::string normalized_by_hand(std::string_view bytes)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            text += "\r\n";
            // Skips the LF of a CR LF pair, so the pair gives one break; LF CR is no pair and
            // gives two. The size is tested before bytes[i + 1] is read, for a CR that ends the
            // text.
            i += bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 1U : 0U;
        } else {
            text += bytes[i];
        }
    }
    return text;
}

// Across the 64-byte blocks the breaks are found in.
TEST(Lines, NormalisationAcrossBlocks)
{
    using namespace std::string_literals;
    std::vector<std::string> texts{
        ""s, "A\r\nB\r\n"s, "AB"s, "A\nB"s, "\nA"s, "A\r"s, "A\r\r\nB"s, "A\r\n\nB"s, "A\n\rB"s};
    // With 63 filler bytes a CR is the last byte of the first block and its LF the first of the
    // next, and the pair must still count once. The 70 bytes after the breaks reach past the
    // following block boundary.
    for (const std::size_t at : {62U, 63U, 64U, 65U, 127U, 128U})
        for (const std::string& breaks : {"\r\n"s, "\r"s, "\n"s, "\n\r"s, "\r\r\n"s})
            texts.push_back(std::string(at, 'x') + breaks + std::string(70, 'y') + "\n");
    for (const std::string& bytes : texts) {
        const std::string text = normalize_line_breaks(bytes);
        EXPECT_EQ(text, normalized_by_hand(bytes)) << testing::PrintToString(bytes);
        EXPECT_EQ(normalized_size(bytes), text.size()) << testing::PrintToString(bytes);
    }
}

} // namespace
} // namespace kelvadrin
