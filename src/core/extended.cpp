#include "extended.h"

namespace kelvadrin {
namespace {

// The precision control of the x87 control word: 0b11 is 64 bits.
constexpr unsigned short precision_bits = 0x0300;

} // namespace

unsigned short x87_control_word() noexcept
{
    unsigned short word = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(word));
    return word;
}

// Out of line, so that no extended arithmetic is moved across the change.
ExtendedPrecision::ExtendedPrecision() noexcept
    : saved_(x87_control_word())
{
    const auto full = static_cast<unsigned short>(saved_ | precision_bits);
    if (full != saved_)
        __asm__ __volatile__("fldcw %0" : : "m"(full) : "memory");
}

ExtendedPrecision::~ExtendedPrecision()
{
    if (x87_control_word() != saved_)
        __asm__ __volatile__("fldcw %0" : : "m"(saved_) : "memory");
}

} // namespace kelvadrin
