#include "Buffers.h"

#include "Platform.h"

#include <algorithm>

namespace kelvadrin::cli {

std::string largeString(std::size_t bytes)
{
    std::string text;
    text.reserve(largeCapacity(bytes));
    adviseLargePages(text.data(), text.capacity());
    return text;
}

ByteBlock::ByteBlock(std::size_t capacity)
    : capacity_(largeCapacity(capacity))
{
    // Not std::make_unique, which would clear every byte and so touch every page.
    block_.reset(new char[capacity_]);
    adviseLargePages(block_.get(), capacity_);
}

void ByteBlock::grow(std::size_t capacity)
{
    ByteBlock larger(capacity);
    std::copy_n(block_.get(), size_, larger.data());
    larger.size_ = size_;
    *this = std::move(larger);
}

} // namespace kelvadrin::cli
