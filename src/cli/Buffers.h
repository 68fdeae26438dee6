// Memory for whole scripts, laid out for large pages.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace kelvadrin::cli {

// An empty string with room for at least `bytes` characters.
[[nodiscard]] std::string largeString(std::size_t bytes);

// A block of bytes that is not cleared first, for reading into.
class ByteBlock {
public:
    ByteBlock() = default;
    explicit ByteBlock(std::size_t capacity);

    [[nodiscard]] char* data() noexcept { return block_.get(); }
    [[nodiscard]] std::size_t capacity() const noexcept { return capacity_; }
    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] std::string_view view() const noexcept { return {block_.get(), size_}; }
    void setSize(std::size_t size) noexcept { size_ = size; }

    // Moves the bytes into a block with room for at least `capacity`.
    void grow(std::size_t capacity);

private:
    std::unique_ptr<char[]> block_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

// A script's bytes: read straight into a block, or handed over as a string.
class ScriptBytes {
public:
    ScriptBytes() = default;
    explicit ScriptBytes(ByteBlock block) noexcept
        : block_(std::move(block))
        , inBlock_(true)
    {
    }
    explicit ScriptBytes(std::string text) noexcept
        : text_(std::move(text))
    {
    }

    [[nodiscard]] std::string_view view() const noexcept { return inBlock_ ? block_.view() : text_; }

private:
    ByteBlock block_;
    std::string text_;
    bool inBlock_ = false;
};

} // namespace kelvadrin::cli
