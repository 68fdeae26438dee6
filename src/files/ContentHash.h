// A fast hash of a file's bytes, to tell whether a file still holds what was
// read from it when its size and time say nothing (a same-size change whose
// time was set back, or made within a coarse time step). Not a defence
// against anyone who wants a change to go unseen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace kelvadrin {

// Taken in pieces of any size: the same bytes give the same value however
// they are cut. The bytes are hashed in blocks of a mebibyte and the
// blocks' hashes hashed in turn, so that a large text's blocks can be hashed
// on every processor at once (content_hash, file_content_hash).
class ContentHash {
public:
    static constexpr std::size_t block_size = std::size_t{1} << 20;

    void add(std::string_view bytes) noexcept;
    [[nodiscard]] std::uint64_t value() const noexcept;

    // Four lanes of multiply-rotate rounds over 32-byte stripes.
    class Stripes {
    public:
        void add(std::string_view bytes) noexcept;
        [[nodiscard]] std::uint64_t value() const noexcept;

    private:
        void add_stripe(const unsigned char* stripe) noexcept;

        std::uint64_t lanes_[4] = {};
        unsigned char pending_[32] = {};
        std::size_t pending_size_ = 0;
        std::uint64_t total_ = 0;
        bool started_ = false;
    };

private:
    Stripes block_; // the block being filled
    std::size_t in_block_ = 0;
    Stripes blocks_; // the hashes of the blocks before it
};

// The same value as ContentHash over the same bytes, the blocks hashed on
// every processor.
[[nodiscard]] std::uint64_t content_hash(std::string_view bytes);

// The hash of the file's bytes as they are now, read in parts at once;
// nothing when it cannot be read whole.
[[nodiscard]] std::optional<std::uint64_t> file_content_hash(const std::filesystem::path& name);

} // namespace kelvadrin
