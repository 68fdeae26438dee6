/*
 * Writes the stress inputs, each an entry in one fixed table that pairs a name with a function
 * writing to a device. The writers build on one another: put sends a buffer, put_repeated sends a
 * pattern in large chunks, and put_position wraps such a run in a three-line script. A failed
 * write ends the work at once and comes back as false through each of them. Callers get the table
 * as a span or look up one entry by name.
 */
#include "cases.h"

#include "script_generator.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kelvadrin::stress {
namespace {

constexpr qint64 megabyte = 1'000'000;
constexpr std::size_t piece = 1 << 20;

// A short write counts as a failure, like the -1 that QIODevice::write returns on an error.
bool put(QIODevice& out, std::string_view bytes)
{
    return out.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

// `count` bytes of `pattern` repeated, cut where the count ends.
bool put_repeated(QIODevice& out, std::string_view pattern, qint64 count)
{
    std::string chunk;
    // The pattern must not be empty, or this loop never ends, nor longer than a piece, or the cut
    // below would leave no bytes to send.
    while (chunk.size() < piece)
        chunk += pattern;
    // The chunk must end on a whole pattern for the next one to continue it: ten digits give
    // 1,048,576 - 6 = 1,048,570 bytes.
    chunk.resize(piece - piece % pattern.size());
    for (auto left = static_cast<std::size_t>(count); left > 0;) {
        // 20,000,000 digits take 19 full chunks and a last one of 77,170 bytes.
        const std::size_t n = std::min(left, chunk.size());
        if (!put(out, std::string_view(chunk).substr(0, n)))
            return false;
        left -= n;
    }
    return true;
}

// The size is a minimum: whole scripts are written until it is reached, so the last one may run
// past it.
bool put_script(QIODevice& out, qint64 size)
{
    // Multiples of three lines keep the create, position, rotation blocks whole.
    constexpr std::size_t lines = 30'000;
    qint64 done = 0;
    // A new seed for each round, passed on to the generator.
    for (unsigned seed = 1; done < size; ++seed) {
        const std::string script = bench::make_script(lines, seed);
        if (!put(out, script))
            return false;
        done += static_cast<qint64>(script.size());
    }
    return true;
}

// Writes whole chunks only, so 50,000,000 bytes become 48 chunks, or 50,331,648 bytes.
bool put_random(QIODevice& out, qint64 size, bool nul)
{
    // The fixed seed gives the same bytes on each run, so a result can be repeated.
    std::mt19937_64 random(20240611);
    std::vector<char> chunk(piece);
    for (qint64 done = 0; done < size; done += static_cast<qint64>(chunk.size())) {
        for (char& c : chunk) {
            const auto byte = static_cast<unsigned char>(random());
            // Without `nul`, a zero byte becomes 1 and the others stay as drawn.
            c = static_cast<char>(nul || byte != 0 ? byte : 1);
        }
        if (!put(out, {chunk.data(), chunk.size()}))
            return false;
    }
    return true;
}

// A position line inside a small script, `number` written in pieces at
// the place of one coordinate.
bool put_position(
    QIODevice& out, std::string_view before, std::string_view pattern, qint64 digits, std::string_view after)
{
    return put(out, "Object.create Props/Crate_small\r\nObject.absolutePosition ") && put(out, before)
        && put_repeated(out, pattern, digits) && put(out, after)
        && put(out, "\r\nObject.rotation 0/90/0\r\n");
}

// The name is also the argument that selects a case and the stem of its files, so it must be
// unique and fit for a file name.
const Case all_cases[] = {
    {"script-100MB", "realistic script of 100 MB",
        [](QIODevice& out) { return put_script(out, 100 * megabyte); }},
    {"coordinate-20M-digits", "position line, third coordinate of 20 M digits",
        [](QIODevice& out) { return put_position(out, "1.5/2.5/", "1234567890", 20 * megabyte, ""); }},
    {"coordinate-20M-fraction", "position line, third coordinate 0. and 20 M digits",
        [](QIODevice& out) { return put_position(out, "1.5/2.5/0.", "1234567890", 20 * megabyte, ""); }},
    {"coordinate-20M-invalid", "position line, third coordinate of 20 M digits and a letter",
        [](QIODevice& out) { return put_position(out, "1.5/2.5/", "1234567890", 20 * megabyte, "x"); }},
    {"plain-line-20MB", "one line of 20 MB, no break",
        [](QIODevice& out) { return put_repeated(out, "x", 20 * megabyte); }},
    {"random-50MB", "random bytes, 50 MB",
        [](QIODevice& out) { return put_random(out, 50 * megabyte, true); }},
    {"random-no-nul-50MB", "random bytes without NUL, 50 MB",
        [](QIODevice& out) { return put_random(out, 50 * megabyte, false); }},
    {"empty-lines-crlf-10M", "10,000,000 empty lines (CR LF)",
        [](QIODevice& out) { return put_repeated(out, "\r\n", 20 * megabyte); }},
    {"empty-lines-lf-10M", "10,000,000 empty lines (LF)",
        [](QIODevice& out) { return put_repeated(out, "\n", 10 * megabyte); }},
    {"number-5000-digits", "coordinate of 5,000 integer digits",
        [](QIODevice& out) { return put_position(out, "", "9876543210", 5000, "/2/3"); }},
    {"number-5000-fraction", "coordinate of 0. and 5,000 digits",
        [](QIODevice& out) { return put_position(out, "0.", "9876543210", 5000, "/2/3"); }},
    {"exponent-10000-digits", "exponent of 10,000 digits, value 1",
        [](QIODevice& out) { return put_position(out, "1/2/1E", "0", 9999, "1"); }},
    {"exponent-10000-large", "exponent of 10,000 digits, all ones",
        [](QIODevice& out) { return put_position(out, "1/2/1E", "1", 10000, ""); }},
};

} // namespace

std::span<const Case> cases()
{
    return all_cases;
}

// The match is exact. The pointer leads into the static table, so the caller doesn't own it; null
// means no such name.
const Case* find_case(std::string_view name)
{
    for (const Case& c : all_cases) {
        if (name == c.name)
            return &c;
    }
    return nullptr;
}

} // namespace kelvadrin::stress
