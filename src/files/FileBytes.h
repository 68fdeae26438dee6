// The bytes of a script file as they are read, and the pieces in which the
// file library hands them to the system.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>

namespace kelvadrin {

// How much one read or write asks of the system at a time.
inline constexpr std::size_t file_piece_size = std::size_t{1} << 20;

// A file's bytes, in memory that is not cleared before the file is read into
// it: for a large script, clearing would cost as much as a third of reading.
class FileBytes {
public:
    FileBytes() noexcept = default;
    explicit FileBytes(std::string_view bytes)
    {
        reserve(bytes.size());
        std::copy(bytes.begin(), bytes.end(), data_.get());
        size_ = bytes.size();
    }

    [[nodiscard]] const char* data() const noexcept { return data_.get(); }
    [[nodiscard]] char* data() noexcept { return data_.get(); }
    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
    [[nodiscard]] std::string_view view() const noexcept { return {data_.get(), size_}; }
    operator std::string_view() const noexcept { return view(); } // NOLINT(google-explicit-constructor)

    [[nodiscard]] std::size_t capacity() const noexcept { return capacity_; }
    // Room for `capacity` bytes, the bytes held kept.
    void reserve(std::size_t capacity);
    // To at most the capacity; bytes past the old size are as the reader left them.
    void resize(std::size_t size) noexcept { size_ = std::min(size, capacity_); }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace kelvadrin
