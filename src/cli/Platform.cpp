// What the tool's system seam does alike on every system.
#include "Platform.h"

#include "ToolTexts.h"

#include <cerrno>
#include <ios>

namespace kelvadrin::cli {

// Thrown, the failure reaches the reading stream as its bad bit.
InputDescriptor::int_type InputDescriptor::underflow()
{
    long got = -1;
    do
        got = read_descriptor(descriptor_, buffer_, sizeof buffer_);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        throw std::ios_base::failure(std::string(unreadable_input_message));
    if (got == 0)
        return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(buffer_[0]);
}

} // namespace kelvadrin::cli
