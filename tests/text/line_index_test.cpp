/*
 * Checks that a LineIndex finds the byte offset at which each line starts, and that patching it
 * after an edit equals building it again. A table fixes the rules for breaks with rebuild, then
 * random edits compare a patched index with a fresh one. A patch is made from the text before the
 * edit and applied once the text has changed.
 */
#include "LineIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kelvadrin::text {
namespace {

std::vector<std::size_t> starts_of(const LineIndex& index)
{
    std::vector<std::size_t> starts;
    for (std::size_t line = 0; line < index.lines(); ++line)
        starts.push_back(index.start(line));
    return starts;
}

TEST(LineIndex, StartsOfEachLine)
{
    struct Case {
        std::string text;
        std::vector<std::size_t> starts;
    };
    const Case cases[] = {
        {"", {0}},
        {"A", {0}},
        {"A\r\n", {0, 3}}, // the caret's empty line after the last break
        {"A\r\nB", {0, 3}},
        {"A\r\n\r\n", {0, 3, 5}},
        {"A\rB\nC", {0}}, // a lone CR or LF is part of its line
        {"\r\r\n\n\r\n", {0, 3, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        LineIndex index;
        index.rebuild(c.text);
        EXPECT_EQ(starts_of(index), c.starts);
        for (std::size_t line = 0; line < c.starts.size(); ++line)
            EXPECT_EQ(index.line_of(c.starts[line]), line);
        EXPECT_EQ(index.line_of(c.text.size()), c.starts.size() - 1);
    }
}

// An edit patched into the index gives the index made afresh, breaks made
// and broken at both of its ends included: random edits of texts that are
// mostly line breaks.
TEST(LineIndex, PatchedAsIfRebuilt)
{
    // The fixed seed repeats the same edits on each run with the same standard library, so a
    // failing round can be found again.
    std::mt19937 random(38);
    const std::string alphabet = "\r\n\r\nab";
    const auto random_text = [&](std::size_t most) {
        std::string text(std::uniform_int_distribution<std::size_t>(0, most)(random), ' ');
        for (char& c : text)
            c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        std::string text = random_text(12);
        LineIndex index;
        index.rebuild(text);
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
        // The removed length is bounded by what follows `at`, so the edit stays within the text.
        const std::size_t removed = std::uniform_int_distribution<std::size_t>(0, text.size() - at)(random);
        const std::string inserted = random_text(4);
        SCOPED_TRACE(testing::PrintToString(text) + " at " + std::to_string(at) + " less "
            + std::to_string(removed) + " plus " + testing::PrintToString(inserted));
        // The patch needs the text as it was, so this comes before text.replace. Inserting "\r" at
        // 0 of "\n" shows why the neighbours count: a break appears and the starts go from {0} to
        // {0, 2}.
        LineIndex::Patch patch = index.patch(text, at, removed, inserted);
        // Making the patch leaves the index alone, so this is still the old count.
        const std::size_t lines_before = index.lines();
        text.replace(at, removed, inserted);
        // Read before the patch is moved into apply.
        const std::ptrdiff_t delta = patch.line_delta();
        index.apply(std::move(patch));
        LineIndex fresh;
        fresh.rebuild(text);
        ASSERT_EQ(starts_of(index), starts_of(fresh));
        ASSERT_EQ(
            static_cast<std::ptrdiff_t>(index.lines()), static_cast<std::ptrdiff_t>(lines_before) + delta);
    }
}

} // namespace
} // namespace kelvadrin::text
