// The lines of a result that differ from the lines of its source, for
// marking what "Start" changed.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kelvadrin::text {

// Line i of `after` is changed when line i of `before` differs from it or
// does not exist; both split by the box's rules (at CR LF only).
[[nodiscard]] std::vector<std::size_t> changed_lines(std::string_view before, std::string_view after);

} // namespace kelvadrin::text
