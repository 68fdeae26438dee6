/*
 * Loads a script whole, from a stream or a file, and brings its line breaks to CR LF. The text is
 * rewritten only when a scan finds something to change; otherwise the same bytes are handed on.
 */
#include "ScriptInput.h"

#include "ScriptFile.h"
#include "lines.h"

#include <istream>

namespace kelvadrin::cli {
namespace {

ScriptInput readStream(std::istream& in)
{
    constexpr std::size_t firstBlock = std::size_t{1} << 20;
    ByteBlock block(firstBlock);
    while (in) {
        // A full block is doubled first, so each read has room for at least one byte. A read cut
        // short by the end sets the stream's fail bit and ends the loop, its bytes still counted
        // by gcount.
        if (block.size() == block.capacity())
            block.grow(2 * block.capacity());
        const std::size_t room = block.capacity() - block.size();
        in.read(block.data() + block.size(), static_cast<std::streamsize>(room));
        block.setSize(block.size() + static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad())
        return {ScriptBytes(), QStringLiteral("Stream read error")};
    return {ScriptBytes(std::move(block)), QString()};
}

} // namespace

ScriptInput readScriptInput(const QString& name, std::istream& in)
{
    if (name == QLatin1String("-"))
        return readStream(in);
    ScriptRead read = readScriptFile(name);
    return {ScriptBytes(std::move(read.bytes)), read.error};
}

bool hasWindowLineBreaks(std::string_view bytes) noexcept
{
    if (bytes.empty())
        return true;
    // The loop below compares neighbours, so an LF at the very start or a CR at the very end has
    // no partner there and is caught here.
    if (bytes.find('\0') != std::string_view::npos || bytes.front() == '\n' || bytes.back() == '\r')
        return false;
    // No early exit: a plain loop over all bytes runs many at a time.
    unsigned unpaired = 0;
    // The XOR is 1 when just one half of a CR LF is there: "\r\n" gives 1 ^ 1 = 0, "a\n" gives 0 ^
    // 1 = 1.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        unpaired |= static_cast<unsigned>(bytes[i] == '\r') ^ static_cast<unsigned>(bytes[i + 1] == '\n');
    return unpaired == 0;
}

ScriptBytes windowText(ScriptBytes bytes)
{
    if (hasWindowLineBreaks(bytes.view()))
        return bytes;
    return ScriptBytes(normalize_line_breaks(bytes.view()));
}

} // namespace kelvadrin::cli
