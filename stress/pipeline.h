// One case's run in the child: the pipeline the window and the command-line
// tool use, from reading the file to writing the shifted one.
#pragma once

#include <QString>

#include <string>

namespace kelvadrin::stress {

struct Outcome {
    enum Kind { worked, message, wrong };
    Kind kind = worked;
    std::string text; // the system's message, or what went wrong
    double seconds = 0;
};

// Reads `input`, shifts it by 10.5, -0.25, 1024 and writes `output`.
[[nodiscard]] Outcome run_pipeline(const QString& input, const QString& output);

} // namespace kelvadrin::stress
