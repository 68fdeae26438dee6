#include "LineIndex.h"

#include "lines.h"

#include <algorithm>
#include <string>

namespace kelvadrin::text {
namespace {

// The starts of the lines after the first one in `text`, offset by `base`.
void append_starts(std::string_view text, std::size_t base, std::vector<std::uint32_t>& starts)
{
    LineReader reader(text);
    std::string_view line;
    if (!reader.next(line))
        return;
    while (reader.next(line))
        starts.push_back(
            static_cast<std::uint32_t>(base + static_cast<std::size_t>(line.data() - text.data())));
    if (text.ends_with(crlf))
        starts.push_back(static_cast<std::uint32_t>(base + text.size()));
}

} // namespace

LineIndex::LineIndex()
    : starts_{0}
{
}

void LineIndex::rebuild(std::string_view text)
{
    std::vector<std::uint32_t> starts{0};
    // A line of a script holds some 37 bytes; one guess saves the regrowths.
    starts.reserve(text.size() / 32 + 1);
    append_starts(text, 0, starts);
    starts_ = std::move(starts);
}

std::size_t LineIndex::line_of(std::size_t offset) const noexcept
{
    const auto after = std::upper_bound(starts_.begin() + 1, starts_.end(), offset);
    return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

LineIndex::Patch LineIndex::patch(
    std::string_view text, std::size_t at, std::size_t removed, std::string_view inserted)
{
    Patch patch;
    // From the start of the line at the edit to the end of the line after
    // the byte that follows it: the CR LF that ends that line lies wholly
    // after the edit, so it and every line after it stay as they were.
    patch.first_ = line_of(at);
    const std::size_t last = line_of(std::min(at + removed + 1, text.size()));
    const std::size_t begin = starts_[patch.first_];
    const std::size_t end = last + 1 < starts_.size() ? starts_[last + 1] : text.size();
    patch.old_lines_ = last - patch.first_;
    patch.delta_ = static_cast<std::ptrdiff_t>(inserted.size()) - static_cast<std::ptrdiff_t>(removed);
    std::string region;
    region.reserve(end - begin + inserted.size() - removed);
    region.append(text.substr(begin, at - begin))
        .append(inserted)
        .append(text.substr(at + removed, end - at - removed));
    append_starts(region, begin, patch.starts_);
    // The last start found is that of the line after `last`, which stays.
    if (last + 1 < starts_.size())
        patch.starts_.pop_back();
    starts_.reserve(starts_.size() - patch.old_lines_ + patch.starts_.size());
    return patch;
}

void LineIndex::apply(Patch&& patch) noexcept
{
    const auto first = starts_.begin() + static_cast<std::ptrdiff_t>(patch.first_) + 1;
    const auto old_end = first + static_cast<std::ptrdiff_t>(patch.old_lines_);
    for (auto moved = old_end; moved != starts_.end(); ++moved)
        *moved = static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(*moved) + patch.delta_);
    // The capacity was reserved by patch(): neither call allocates.
    const std::size_t common = std::min(patch.old_lines_, patch.starts_.size());
    std::copy_n(patch.starts_.begin(), common, first);
    if (patch.starts_.size() > common)
        starts_.insert(first + static_cast<std::ptrdiff_t>(common),
            patch.starts_.begin() + static_cast<std::ptrdiff_t>(common), patch.starts_.end());
    else
        starts_.erase(first + static_cast<std::ptrdiff_t>(common), old_end);
}

} // namespace kelvadrin::text
