// The few things that differ between systems, kept in one place.
#pragma once

#include <QStringList>

#include <cstddef>

namespace kelvadrin::cli {

// The program's arguments without its name, as the system passed them (on
// Windows from the wide command line, elsewhere decoded from the local 8-bit
// encoding), the way QCoreApplication::arguments() has them, but without the
// cost of starting one.
[[nodiscard]] QStringList commandLineArguments(int argc, char* argv[]);

// Makes standard input and output carry bytes unchanged (no CR LF translation).
void useBinaryStandardStreams();

// A capacity of at least `bytes` for a large buffer, chosen so the system can
// back the allocator's block with large pages.
[[nodiscard]] std::size_t largeCapacity(std::size_t bytes) noexcept;

// Asks for large pages behind a buffer of `capacity` bytes at `data`: fresh
// memory then costs one page fault per 2 MiB instead of one per 4 KiB. Only a
// hint; nothing happens where the system has no such thing.
void adviseLargePages(const char* data, std::size_t capacity) noexcept;

} // namespace kelvadrin::cli
