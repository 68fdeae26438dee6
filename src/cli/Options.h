// The command line of kelvadrin-shift, checked whole before any file is read.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <string>

namespace kelvadrin::cli {

enum class Request { Shift, Help, Version };

struct Options {
    Request request = Request::Shift;
    // The offsets as given, each a valid number with "." as the decimal point.
    std::array<std::string, 3> offsets;
    // Never empty; "-" stands for standard input.
    QStringList inputs;
    // Empty: the result goes to standard output (or, with inPlace, to the inputs).
    QString output;
    bool inPlace = false;
    bool verbose = false;
};

struct ParsedOptions {
    Options options;
    QString usageError; // empty when the command line is usable
};

// `arguments` without the program name.
[[nodiscard]] ParsedOptions parseOptions(const QStringList& arguments);

// Splits "DX/DY/DZ" into `offsets`; returns why it cannot, or an empty text.
[[nodiscard]] QString parseOffsets(const QString& text, std::array<std::string, 3>& offsets);

} // namespace kelvadrin::cli
