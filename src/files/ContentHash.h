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
// they are cut.
class ContentHash {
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

[[nodiscard]] std::uint64_t content_hash(std::string_view bytes) noexcept;

// The hash of the file's bytes as they are now; nothing when it cannot be read.
[[nodiscard]] std::optional<std::uint64_t> file_content_hash(const std::filesystem::path& name);

} // namespace kelvadrin
