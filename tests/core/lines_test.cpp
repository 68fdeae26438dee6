/*
 * Checks counting, copying, reading, cutting and normalising of lines, partly against fixed tables
 * and partly against one another. The later tests share one set of texts whose breaks sit around
 * offsets 64 and 128. There normalize_line_breaks is first held against a plain byte-by-byte
 * version. Its output then serves as the expected result for the reader and for copying in runs,
 * so an error in it can fail those tests too.
 */
#include "lines.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // An unterminated last line counts and gains a CR LF when copied, while a closing CR LF opens
    // no further line. Empty text has no lines and stays empty.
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
        std::size_t line;
    };
    // Lines count from 1, and 0 means there is no NUL. The s suffix keeps the NULs, which would
    // otherwise end the string early.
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
            // A CR takes a directly following LF with it, so the pair gives one break. In CR CR LF
            // the first CR stands alone and the second skips the LF, which makes two breaks.
            i += bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 1U : 0U;
        } else {
            text += bytes[i];
        }
    }
    return text;
}

// Line breaks of every kind on each side of the 64-byte blocks they are found in.
std::vector<std::string> texts_across_blocks()
{
    using namespace std::string_literals;
    std::vector<std::string> texts{
        ""s, "A\r\nB\r\n"s, "AB"s, "A\nB"s, "\nA"s, "A\r"s, "A\r\r\nB"s, "A\r\n\nB"s, "A\n\rB"s};
    // At 63 and 127 a CR LF pair is split, the CR ending one block and the LF starting the next.
    // The 70 bytes behind the break reach past another block boundary.
    for (const std::size_t at : {62U, 63U, 64U, 65U, 127U, 128U})
        for (const std::string& breaks : {"\r\n"s, "\r"s, "\n"s, "\n\r"s, "\r\r\n"s})
            texts.push_back(std::string(at, 'x') + breaks + std::string(70, 'y') + "\n");
    return texts;
}

// The result holds views, so the text must outlive it.
template <LineBreaks Breaks>
std::vector<std::string_view> lines_of(std::string_view text, bool* lone = nullptr)
{
    std::vector<std::string_view> lines;
    LineReader<Breaks> reader(text);
    for (std::string_view line; reader.next(line);)
        lines.push_back(line);
    // Asked only once next has returned false, so the answer covers the whole text.
    if (lone != nullptr)
        *lone = reader.lone_breaks();
    return lines;
}

TEST(Lines, NormalisationAcrossBlocks)
{
    for (const std::string& bytes : texts_across_blocks()) {
        const std::string text = normalize_line_breaks(bytes);
        EXPECT_EQ(text, normalized_by_hand(bytes)) << testing::PrintToString(bytes);
        EXPECT_EQ(normalized_size(bytes), text.size()) << testing::PrintToString(bytes);
    }
}

// A file's bytes read with any line break are the lines loading gives them.
TEST(Lines, AnyBreakEndsALineAsLoadingMakesIt)
{
    for (const std::string& bytes : texts_across_blocks()) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const std::string text = normalize_line_breaks(bytes);
        bool lone = false;
        const std::vector<std::string_view> lines = lines_of<LineBreaks::any>(bytes, &lone);
        const std::vector<std::string_view> loaded = lines_of<LineBreaks::crlf_only>(text);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()),
            std::vector<std::string>(loaded.begin(), loaded.end()));
        // Normalising changes the bytes exactly when some break is not a CR LF pair.
        EXPECT_EQ(lone, text != bytes);
    }
}

// Copied in runs that end anywhere, between a CR and its LF too, the bytes
// come out as loading makes them; cut into pieces, each piece has the lines
// the whole has.
TEST(Lines, RunsAndPiecesKeepTheLines)
{
    for (const std::string& bytes : texts_across_blocks()) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        for (const std::size_t step : {1U, 5U, 63U, 64U, 100U}) {
            // Room for the worst case, where each byte is a lone break and becomes two.
            std::string copied(2 * bytes.size(), '\0');
            char* copy_end = copied.data();
            // Each run sees the whole text but converts only its own range, writing on where the
            // last one stopped. With step 1 a CR and its LF fall into different runs and must
            // still give one break.
            for (std::size_t at = 0; at < bytes.size(); at += step)
                copy_end = copy_with_crlf(copy_end, bytes, at, std::min(at + step, bytes.size()));
            copied.resize(static_cast<std::size_t>(copy_end - copied.data()));
            EXPECT_EQ(copied, normalize_line_breaks(bytes)) << step;
            for (const LineBreaks breaks : {LineBreaks::any, LineBreaks::crlf_only}) {
                std::string joined;
                std::size_t lines = 0;
                // A cut between CR and LF would show in the sum: A CR and LF B read apart give
                // three lines with any break, together two.
                for (const std::string_view piece : cut_after_line_breaks(bytes, step, breaks)) {
                    joined += piece;
                    lines += breaks == LineBreaks::any ? lines_of<LineBreaks::any>(piece).size()
                                                       : lines_of<LineBreaks::crlf_only>(piece).size();
                }
                EXPECT_EQ(joined, bytes) << step;
                EXPECT_EQ(lines,
                    breaks == LineBreaks::any ? lines_of<LineBreaks::any>(bytes).size() : count_lines(bytes))
                    << step;
            }
        }
    }
}

} // namespace
} // namespace kelvadrin
