#include "ContentHash.h"

#include "FileSystem.h"

#include <algorithm>
#include <cstring>
#include <memory>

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
    return (value << bits) | (value >> (64 - bits));
}

std::uint64_t word_at(const unsigned char* bytes) noexcept
{
    std::uint64_t word = 0;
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

} // namespace

void ContentHash::add_stripe(const unsigned char* stripe) noexcept
{
    for (int lane = 0; lane < 4; ++lane)
        lanes_[lane] = mix(lanes_[lane], word_at(stripe + 8 * lane));
}

void ContentHash::add(std::string_view bytes) noexcept
{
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

std::uint64_t ContentHash::value() const noexcept
{
    std::uint64_t hash = total_ < sizeof pending_ ? prime5
                                                  : rotate(lanes_[0], 1) + rotate(lanes_[1], 7)
            + rotate(lanes_[2], 12) + rotate(lanes_[3], 18);
    if (total_ >= sizeof pending_) {
        for (const std::uint64_t lane : lanes_)
            hash = merge(hash, lane);
    }
    hash += total_;
    std::size_t at = 0;
    for (; at + 8 <= pending_size_; at += 8)
        hash = rotate(hash ^ mix(0, word_at(pending_ + at)), 27) * prime1 + prime4;
    for (; at < pending_size_; ++at)
        hash = rotate(hash ^ (pending_[at] * prime5), 11) * prime1;
    hash ^= hash >> 33;
    hash *= prime2;
    hash ^= hash >> 29;
    hash *= prime3;
    return hash ^ (hash >> 32);
}

std::uint64_t content_hash(std::string_view bytes) noexcept
{
    ContentHash hash;
    hash.add(bytes);
    return hash.value();
}

std::optional<std::uint64_t> file_content_hash(const std::filesystem::path& name)
{
    os::File file = os::open_to_read(name);
    if (!file.is_open())
        return std::nullopt;
    constexpr std::size_t piece_size = std::size_t{1} << 20;
    const std::unique_ptr<char[]> piece(new char[piece_size]);
    ContentHash hash;
    for (;;) {
        const std::int64_t got = file.read(piece.get(), piece_size);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return hash.value();
        hash.add({piece.get(), static_cast<std::size_t>(got)});
    }
}

} // namespace kelvadrin
