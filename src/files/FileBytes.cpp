#include "FileBytes.h"

namespace kelvadrin {

void FileBytes::reserve(std::size_t capacity)
{
    if (capacity <= capacity_)
        return;
    // Not std::make_unique, which would clear every byte.
    std::unique_ptr<char[]> larger(new char[capacity]);
    std::copy_n(data_.get(), size_, larger.get());
    data_ = std::move(larger);
    capacity_ = capacity;
}

} // namespace kelvadrin
