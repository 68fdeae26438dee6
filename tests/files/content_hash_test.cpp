// The hash a save compares: the same bytes must give the same value however
// they were taken (read whole, written in pieces, read back from the file),
// or an unchanged script would be refused as changed.
#include "ContentHash.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvadrin {
namespace {

TEST(ContentHash, SameBytesSameValueHoweverTaken)
{
    constexpr std::size_t block = ContentHash::block_size;
    const test::TempFolder folder;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{31}, std::size_t{32},
             std::size_t{33}, block - 1, block, block + 1, 3 * block + 5}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 131) ^ (i >> 9));
        const std::uint64_t whole = content_hash(bytes);
        for (const std::size_t piece : {std::size_t{1} << 7, std::size_t{7}, block / 3 + 1}) {
            if (piece == 7 && size > block)
                continue; // byte by byte in sevens takes long and shows nothing more
            ContentHash pieces;
            for (std::size_t at = 0; at < size; at += piece)
                pieces.add(std::string_view(bytes).substr(at, piece));
            EXPECT_EQ(pieces.value(), whole) << "in pieces of " << piece;
        }
        test::put_file(folder / "file", bytes);
        EXPECT_EQ(file_content_hash(folder / "file"), whole);
        if (size > 0) {
            bytes.back() = static_cast<char>(bytes.back() ^ 1);
            EXPECT_NE(content_hash(bytes), whole) << "the last byte changed";
        }
    }
    EXPECT_NE(content_hash(std::string(32, '\0')), content_hash(std::string(33, '\0')));
    EXPECT_EQ(file_content_hash(folder / "missing"), std::nullopt);
}

} // namespace
} // namespace kelvadrin
