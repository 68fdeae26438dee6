// Loading bytes into a box: line breaks made CR LF. Bytes with a NUL are
// refused before, so only those before the first are loaded here.
#include "check.h"

#include "lines.h"

#include <algorithm>
#include <iterator>

using namespace kelvadrin;
using kelvadrin::fuzz::check;

namespace {

// Every CR followed by LF and every LF preceded by CR.
bool only_crlf_breaks(std::string_view text) noexcept
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    }
    return true;
}

std::string without_breaks(std::string_view text)
{
    std::string rest;
    std::copy_if(
        text.begin(), text.end(), std::back_inserter(rest), [](char c) { return c != '\r' && c != '\n'; });
    return rest;
}

// CR LF, a lone CR and a lone LF each count once.
std::size_t count_breaks(std::string_view bytes) noexcept
{
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        if (bytes[i] == '\r' || bytes[i] == '\n')
            ++breaks;
    }
    return breaks;
}

std::size_t count_crlf(std::string_view text) noexcept
{
    std::size_t count = 0;
    for (std::size_t at = text.find(crlf); at != std::string_view::npos; at = text.find(crlf, at + 2))
        ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes = fuzz::as_text(data, size);
    bytes = bytes.substr(0, bytes.find('\0'));
    const std::string text = normalize_line_breaks(bytes);
    check(text.find('\0') == std::string::npos, "no NUL", text);
    check(only_crlf_breaks(text), "no lone CR or LF", text);
    check(normalize_line_breaks(text) == text, "normalising again changes nothing", text);
    check(text.size() >= bytes.size(), "no byte is lost", text);
    check(count_crlf(text) == count_breaks(bytes), "every break becomes one CR LF", text);
    check(without_breaks(text) == without_breaks(bytes), "only line breaks change", text);
    return 0;
}
