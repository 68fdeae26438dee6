// What the benchmarks of both windows share: the generated scripts in
// files, the measuring of a window's open and "Start" with its memory, and
// kelvadrin-shift on the same file, each printed as one line.
#pragma once

#include "ShiftTool.h"
#include "lines.h"
#include "peak_memory.h"
#include "script_generator.h"
#include "timing.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>

namespace kelvadrin::bench {

// A script in a file, written before the measuring process starts.
struct Script {
    std::filesystem::path file;
    std::size_t lines = 0;
    bool crlf = true;
    std::size_t size = 0;

    [[nodiscard]] std::string bytes() const
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    [[nodiscard]] const char* line_breaks() const { return crlf ? "CR LF" : "LF   "; }
};

inline Script write_script(const std::filesystem::path& folder, std::size_t lines, bool crlf)
{
    const std::string bytes = make_script(lines, 1, crlf ? "\r\n" : "\n");
    const std::filesystem::path file = folder / (std::to_string(lines) + (crlf ? "-crlf" : "-lf") + ".con");
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return {file, lines, crlf, bytes.size()};
}

// The first thousand lines of the script, with CR LF, for warming a window
// up: it has shown and shifted a script before it is measured, so that what
// any script costs it once (fonts, glyphs, the heap's first growth) is not
// counted against this one.
inline std::string opening_lines(const Script& script)
{
    std::string text = normalize_line_breaks(script.bytes());
    std::size_t end = 0;
    for (int line = 0; line < 1000; ++line) {
        const std::size_t next = text.find("\r\n", end);
        if (next == std::string::npos)
            return text;
        end = next + 2;
    }
    text.resize(end);
    return text;
}

// The memory from here on, against the script's size; freed memory is given
// back to the system before each reading.
class Memory {
public:
    explicit Memory(std::size_t script_size)
        : size_(static_cast<double>(script_size))
    {
        release_free_memory();
        before_ = current_memory_bytes();
        reset_peak_memory();
    }
    [[nodiscard]] double held() const
    {
        release_free_memory();
        return (static_cast<double>(current_memory_bytes()) - static_cast<double>(before_)) / size_;
    }
    [[nodiscard]] double peak() const
    {
        return (static_cast<double>(peak_memory_bytes()) - static_cast<double>(before_)) / size_;
    }

private:
    double size_;
    std::size_t before_ = 0;
};

// The open and "Start" of a window, timed and measured: the memory after the
// first of each, as a user has it, then the median of `runs` (which opens
// and shifts again over full boxes).
inline void measure_window(const char* who, const Script& script, int runs, const std::function<void()>& open,
    const std::function<void()>& start)
{
    const Memory memory(script.size);
    double open_time = median_seconds(1, open);
    double start_time = median_seconds(1, start);
    const double held = memory.held();
    const double peak = memory.peak();
    if (runs > 1) {
        open_time = median_seconds(runs, open);
        start_time = median_seconds(runs, start);
    }
    std::printf("%-15s %7zu lines %s (%4.1f MB): open %.3f s, \"Start\" %.3f s (median of %d); holds %.2fx "
                "the script, at most %.2fx, %.2fx with both run again\n",
        who, script.lines, script.line_breaks(), static_cast<double>(script.size) / 1e6, open_time,
        start_time, runs, held, peak, memory.peak());
}

// Output thrown away, as into the null device.
class Discard : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// kelvadrin-shift reads the file, shifts it and writes the result: a
// window's open and "Start" in one. `file` is the script's name as the tool
// takes it (UTF-8).
inline void measure_tool(const char* who, const Script& script, const std::string& file, int runs)
{
    const auto shift = [&] {
        std::istringstream in;
        Discard discarded;
        std::ostream out(&discarded);
        std::ostringstream err;
        if (cli::run({"--by", "10.5/-0.25/1024", file}, in, out, err) != cli::exit_done)
            std::fprintf(stderr, "the tool failed: %s", err.str().c_str());
    };
    const Memory memory(script.size);
    double seconds = median_seconds(1, shift);
    const double peak = memory.peak();
    seconds = median_seconds(runs, shift);
    std::printf("%-15s %7zu lines %s (%4.1f MB): open and \"Start\" %.3f s (median of %d); at most %.2fx\n",
        who, script.lines, script.line_breaks(), static_cast<double>(script.size) / 1e6, seconds, runs, peak);
}

} // namespace kelvadrin::bench
