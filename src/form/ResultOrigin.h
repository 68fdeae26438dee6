// What the lower box's result was made from, as "Start" read it: the opened
// script, the upper box's text and the fields. A save asks first when the
// form now shows something else, so that one script's result does not go
// over another script with nothing but the usual overwrite question.
#pragma once

#include "FormView.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kelvadrin::form {

// The fields and ticks as the form shows them.
struct StartInputs {
    // By input_fields; none where a field holds a character 8-bit text lacks.
    std::array<std::optional<std::string>, input_fields.size()> texts;
    bool area = false;
    bool whole_map = false;

    [[nodiscard]] static StartInputs read(FormView& view);
};

// A script the form opened; an empty path when none was.
struct ScriptName {
    std::filesystem::path path;
    std::string shown; // UTF-8, as messages name it
};

struct ResultOrigin {
    ScriptName script;
    std::uint64_t upper_hash = 0; // of the upper box's text
    StartInputs inputs;
};

// The question a save asks when the form no longer shows what the result was
// made from: another script opened since (the only question then), or the
// upper box or some fields changed since (all named in one question).
// Nothing when it shows the same. `upper_hash` is none when the upper box
// holds a character 8-bit text lacks.
[[nodiscard]] std::optional<std::string> changed_since_question(const ResultOrigin& made,
    const ScriptName& opened, std::optional<std::uint64_t> upper_hash, const StartInputs& now);

// Whether two names name one file or folder, by their words or on the disk.
[[nodiscard]] bool same_place(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace kelvadrin::form
