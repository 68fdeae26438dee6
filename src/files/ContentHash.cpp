/*
 * Hashes in two levels: each block of block_size bytes gets its own hash, and those hashes, laid
 * out as bytes, are hashed again into the result. ContentHash does this as pieces arrive; the two
 * free functions hand the blocks to run_shared and store each hash at its block's index, so the
 * order of finishing does not matter. They agree with the class only while all cut blocks at the
 * same offsets and treat a shorter last block alike. Words are read in the machine's byte order,
 * so values are not portable between machines that differ in it.
 */
#include "ContentHash.h"

#include "FileSystem.h"
#include "Parallel.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace kelvadrin {
namespace {

// Four lanes of 64-bit multiply-rotate rounds over 32-byte stripes, the
// well-known construction of fast non-cryptographic hashes.
constexpr std::uint64_t prime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t prime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t prime3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t prime4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t prime5 = 0x27D4EB2F165667C5ULL;

std::uint64_t rotate(std::uint64_t value, int bits) noexcept
{
    // `bits` must be 1 to 63, as a shift by 64 is undefined.
    return (value << bits) | (value >> (64 - bits));
}

std::uint64_t word_at(const unsigned char* bytes) noexcept
{
    std::uint64_t word = 0;
    // Copied rather than cast, since the bytes may start at an unaligned address.
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

std::uint64_t mix(std::uint64_t lane, std::uint64_t word) noexcept
{
    return rotate(lane + word * prime2, 31) * prime1;
}

std::uint64_t merge(std::uint64_t hash, std::uint64_t lane) noexcept
{
    return (hash ^ mix(0, lane)) * prime1 + prime4;
}

void add_block_hash(ContentHash::Stripes& blocks, std::uint64_t hash) noexcept
{
    unsigned char bytes[sizeof hash];
    std::memcpy(bytes, &hash, sizeof hash);
    blocks.add({reinterpret_cast<const char*>(bytes), sizeof bytes});
}

std::uint64_t combined(const std::vector<std::uint64_t>& hashes) noexcept
{
    ContentHash::Stripes blocks;
    for (const std::uint64_t hash : hashes)
        add_block_hash(blocks, hash);
    return blocks.value();
}

// Exactly `size` bytes from `offset` on, or false.
bool read_block(os::File& file, char* data, std::size_t size, std::uint64_t offset) noexcept
{
    // A read may give fewer bytes than asked, so it goes on from where the last one stopped; an
    // end of file before `size` bytes counts as failure.
    while (size > 0) {
        const std::int64_t got = file.read_at(data, size, offset);
        if (got <= 0)
            return false;
        data += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

} // namespace

void ContentHash::Stripes::add_stripe(const unsigned char* stripe) noexcept
{
    for (std::size_t lane = 0; lane < 4; ++lane)
        lanes_[lane] = mix(lanes_[lane], word_at(stripe + 8 * lane));
}

void ContentHash::Stripes::add(std::string_view bytes) noexcept
{
    // The lanes get their starting values at the first add; until then value() does not need them,
    // as it ignores the lanes below 32 bytes.
    if (!started_) {
        lanes_[0] = prime1 + prime2;
        lanes_[1] = prime2;
        lanes_[2] = 0;
        lanes_[3] = 0 - prime1;
        started_ = true;
    }
    total_ += bytes.size();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    // Bytes left from the last call are filled up to a stripe first. With 20 pending and 50 added,
    // 12 complete that stripe, 32 make another and 6 stay pending.
    if (pending_size_ > 0) {
        const std::size_t taken = std::min(size, sizeof pending_ - pending_size_);
        std::memcpy(pending_ + pending_size_, data, taken);
        pending_size_ += taken;
        data += taken;
        size -= taken;
        if (pending_size_ < sizeof pending_)
            return;
        add_stripe(pending_);
        pending_size_ = 0;
    }
    for (; size >= sizeof pending_; data += sizeof pending_, size -= sizeof pending_)
        add_stripe(data);
    std::memcpy(pending_, data, size);
    pending_size_ = size;
}

std::uint64_t ContentHash::Stripes::value() const noexcept
{
    // Below 32 bytes no stripe was mixed in, so the lanes hold nothing of the text and a constant
    // starts the hash instead.
    std::uint64_t hash = total_ < sizeof pending_ ? prime5
                                                  : rotate(lanes_[0], 1) + rotate(lanes_[1], 7)
            + rotate(lanes_[2], 12) + rotate(lanes_[3], 18);
    if (total_ >= sizeof pending_) {
        for (const std::uint64_t lane : lanes_)
            hash = merge(hash, lane);
    }
    hash += total_;
    // The tail that filled no stripe: 13 pending bytes go in as one word of eight and five single
    // bytes.
    std::size_t at = 0;
    for (; at + 8 <= pending_size_; at += 8)
        hash = rotate(hash ^ mix(0, word_at(pending_ + at)), 27) * prime1 + prime4;
    for (; at < pending_size_; ++at)
        hash = rotate(hash ^ (pending_[at] * prime5), 11) * prime1;
    // Folds the high bits into the low ones, which multiplication alone never does.
    hash ^= hash >> 33;
    hash *= prime2;
    hash ^= hash >> 29;
    hash *= prime3;
    return hash ^ (hash >> 32);
}

void ContentHash::add(std::string_view bytes) noexcept
{
    while (!bytes.empty()) {
        // A block is closed as soon as it is full, so there is room for at least one byte here and
        // the loop always advances.
        const std::size_t taken = std::min(bytes.size(), block_size - in_block_);
        block_.add(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
        in_block_ += taken;
        if (in_block_ == block_size) {
            add_block_hash(blocks_, block_.value());
            block_ = Stripes();
            in_block_ = 0;
        }
    }
}

std::uint64_t ContentHash::value() const noexcept
{
    // Works on a copy, so more bytes can be added after the value is asked for. A block that just
    // filled is already in blocks_, and no empty block is added for it.
    Stripes all = blocks_;
    if (in_block_ > 0)
        add_block_hash(all, block_.value());
    return all.value();
}

std::uint64_t content_hash(std::string_view bytes)
{
    // Rounded up: two and a half blocks give three hashes. Empty text gives none, as in a
    // ContentHash that was fed nothing.
    std::vector<std::uint64_t> hashes((bytes.size() + ContentHash::block_size - 1) / ContentHash::block_size);
    run_shared(hashes.size(), [&](std::size_t block) {
        ContentHash::Stripes stripes;
        stripes.add(bytes.substr(block * ContentHash::block_size, ContentHash::block_size));
        // Each call writes only its own element, so no lock is needed.
        hashes[block] = stripes.value();
    });
    return combined(hashes);
}

std::optional<std::uint64_t> file_content_hash(const std::filesystem::path& name)
{
    os::File file = os::open_to_read(name);
    const std::optional<FileIdentity> identity = file.is_open() ? file.identity() : std::nullopt;
    if (!identity)
        return std::nullopt;
    // Block count, offsets and lengths all derive from this one size, whatever happens to the file
    // meanwhile.
    const std::uint64_t size = identity->size;
    std::vector<std::uint64_t> hashes(
        static_cast<std::size_t>((size + ContentHash::block_size - 1) / ContentHash::block_size));
    // A part per processor, each with a block's room of its own.
    const std::size_t parts
        = std::min<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 1U, 8U), hashes.size());
    // Shared by the parts: once one fails, the others stop before their next block.
    std::atomic<bool> whole{true};
    run_shared(parts, [&](std::size_t part) {
        const std::unique_ptr<char[]> block(new (std::nothrow) char[ContentHash::block_size]);
        if (!block)
            whole = false;
        // Each part strides over the blocks: of three parts, part 1 takes blocks 1, 4, 7 and so
        // on.
        for (std::size_t i = part; whole && i < hashes.size(); i += parts) {
            // Multiplied in 64 bits, so offsets past 4 GiB hold where std::size_t is narrower.
            const std::uint64_t at = std::uint64_t{i} * ContentHash::block_size;
            const auto wanted
                = static_cast<std::size_t>(std::min<std::uint64_t>(ContentHash::block_size, size - at));
            if (!read_block(file, block.get(), wanted, at)) {
                whole = false;
                break;
            }
            ContentHash::Stripes stripes;
            stripes.add({block.get(), wanted});
            hashes[i] = stripes.value();
        }
    });
    // Nothing past the size it had: a file that grew meanwhile is another one.
    char past = 0;
    // Only 0, the end of the file, passes: a byte read means it grew, a negative result that the
    // read failed.
    if (!whole || file.read_at(&past, 1, size) != 0)
        return std::nullopt;
    return combined(hashes);
}

} // namespace kelvadrin
