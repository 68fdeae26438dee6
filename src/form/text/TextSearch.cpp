#include "TextSearch.h"

#include <algorithm>
#include <functional>

namespace kelvadrin::text {
namespace {

// Where `needle` first starts in `text`; npos when nowhere.
std::size_t first_in(
    std::string_view text, std::string_view needle, const std::array<unsigned char, 256>* folded)
{
    if (folded == nullptr)
        return text.find(needle);
    const auto fold = [folded](char c) { return (*folded)[static_cast<unsigned char>(c)]; };
    const std::boyer_moore_horspool_searcher searcher(
        needle.begin(), needle.end(), [fold](char c) { return std::hash<unsigned char>()(fold(c)); },
        [fold](char a, char b) { return fold(a) == fold(b); });
    const auto found = std::search(text.begin(), text.end(), searcher);
    return found == text.end() ? std::string_view::npos : static_cast<std::size_t>(found - text.begin());
}

// Where `needle` last starts in `text`.
std::size_t last_in(
    std::string_view text, std::string_view needle, const std::array<unsigned char, 256>* folded)
{
    if (folded == nullptr)
        return text.rfind(needle);
    const auto found
        = std::find_end(text.begin(), text.end(), needle.begin(), needle.end(), [folded](char a, char b) {
              return (*folded)[static_cast<unsigned char>(a)] == (*folded)[static_cast<unsigned char>(b)];
          });
    return found == text.end() ? std::string_view::npos : static_cast<std::size_t>(found - text.begin());
}

} // namespace

std::optional<Range> find(std::string_view text, std::string_view needle, std::size_t from,
    Direction direction, const std::array<unsigned char, 256>* folded)
{
    if (needle.empty() || needle.size() > text.size())
        return std::nullopt;
    from = std::min(from, text.size());
    std::size_t at = std::string_view::npos;
    if (direction == Direction::forward) {
        at = first_in(text.substr(from), needle, folded);
        if (at != std::string_view::npos)
            at += from;
        else // round the end: anywhere before the place searched from
            at = first_in(text.substr(0, std::min(text.size(), from + needle.size() - 1)), needle, folded);
    } else {
        at = last_in(text.substr(0, from), needle, folded);
        if (at == std::string_view::npos) {
            const std::size_t tail = from >= needle.size() - 1 ? from - (needle.size() - 1) : 0;
            at = last_in(text.substr(tail), needle, folded);
            if (at != std::string_view::npos)
                at += tail;
        }
    }
    if (at == std::string_view::npos)
        return std::nullopt;
    return Range{at, at + needle.size()};
}

} // namespace kelvadrin::text
