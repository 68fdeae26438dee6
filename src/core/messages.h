// The texts of the core's failures: a number that cannot be read or added,
// and what a failure that ends a handler or a run says. They are the
// system's own wording and stay exactly as they are; the error display adds
// the closing full stop.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace kelvadrin {

inline constexpr std::string_view overflow_message = "Floating point overflow";
inline constexpr std::string_view out_of_memory_message = "Out of memory";

// "'1,5x' is not a valid floating point value": the whole text as read,
// blanks included.
[[nodiscard]] std::string invalid_number_message(std::string_view text);

// What the error display shows for a failure that ends a handler: "Out of
// memory" where that is the cause, else the failure's own text.
[[nodiscard]] std::string failure_message(const std::exception& failure);

} // namespace kelvadrin
