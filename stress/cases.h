// The stress cases: a name, what the input is, and how to write it.
#pragma once

#include <QIODevice>

#include <functional>
#include <span>

namespace kelvadrin::stress {

struct Case {
    const char* name;
    const char* description;
    // Writes the input in pieces, so the parent never holds it whole.
    std::function<bool(QIODevice& out)> write_input;
};

[[nodiscard]] std::span<const Case> cases();

[[nodiscard]] const Case* find_case(std::string_view name);

} // namespace kelvadrin::stress
