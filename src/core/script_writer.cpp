#include "script_writer.h"

#include "commands.h"
#include "number_write.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kelvadrin {
namespace {

// The axes of a line's coordinates in the order it writes them.
std::span<const std::size_t> axes_in_order(std::uint8_t axes) noexcept
{
    static constexpr std::array<std::size_t, 3> xyz{0, 1, 2};
    static constexpr std::array<std::size_t, 2> xz{0, 2};
    return axes == Coordinates::all ? std::span<const std::size_t>(xyz) : std::span<const std::size_t>(xz);
}

// Puts the new text together in a small buffer, appended to `out` each time
// it fills: appending each run of the text and each line's numbers to the
// string on its own costs as much as the rest of the writing. A run longer
// than the room left is appended on its own.
class TextWriter {
public:
    TextWriter(std::string& out, std::string_view text, LineBreaks breaks, BreaksWritten written,
        std::span<char> buffer) noexcept
        : out_(out)
        , text_(text)
        , crlf_only_(breaks == LineBreaks::crlf_only)
        , kept_(written == BreaksWritten::kept)
        , as_they_stand_(crlf_only_ || kept_)
        , buffer_(buffer.data())
        , buffer_end_(buffer.data() + buffer.size())
        , next_(buffer.data())
    {
    }

    void write(const Edit& edit)
    {
        copy_to(edit.begin);
        const Coordinates& c = edit.coordinates;
        if (c.rewritten == c.axes)
            write_all(c);
        else
            write_some(c, text_.substr(edit.begin, edit.end - edit.begin));
        copied_ = edit.end;
    }

    void finish()
    {
        copy_to(text_.size());
        if (kept_) {
            flush();
            return;
        }
        const bool broken
            = crlf_only_ ? text_.ends_with(crlf) : text_.ends_with('\n') || text_.ends_with('\r');
        if (!text_.empty() && !broken)
            put(crlf);
        flush();
    }

private:
    [[nodiscard]] std::size_t room() const noexcept { return static_cast<std::size_t>(buffer_end_ - next_); }

    // Makes room for `size` bytes, at most the buffer's.
    void make_room(std::size_t size)
    {
        if (room() < size)
            flush();
    }

    void flush()
    {
        out_.append(buffer_, static_cast<std::size_t>(next_ - buffer_));
        next_ = buffer_;
    }

    // The text from where the last copy ended up to `end`; with
    // LineBreaks::any each line break made CR LF, two bytes for one at most,
    // unless the breaks are kept.
    void copy_to(std::size_t end)
    {
        const std::size_t size = end - copied_;
        if (as_they_stand_ && size <= room()) {
            std::memcpy(next_, text_.data() + copied_, size);
            next_ += size;
        } else if (as_they_stand_) {
            flush();
            out_.append(text_.data() + copied_, size);
        } else if (2 * size <= room()) {
            next_ = copy_with_crlf(next_, text_, copied_, end);
        } else {
            copy_with_crlf_through(end);
        }
        copied_ = end;
    }

    // A run of the text longer than the room left, its line breaks made CR
    // LF, a buffer at a time.
    [[gnu::noinline]] void copy_with_crlf_through(std::size_t end)
    {
        while (copied_ < end) {
            make_room(2);
            const std::size_t to = std::min(end, copied_ + room() / 2);
            next_ = copy_with_crlf(next_, text_, copied_, to);
            copied_ = to;
        }
    }

    // Bytes within a line, as they stand.
    void put(std::string_view bytes)
    {
        while (!bytes.empty()) {
            make_room(1);
            const std::size_t size = std::min(bytes.size(), room());
            std::memcpy(next_, bytes.data(), size);
            next_ += size;
            bytes.remove_prefix(size);
        }
    }

    // Every coordinate written anew and joined by "/".
    void write_all(const Coordinates& c)
    {
        make_room(3 * number_room);
        next_ = put_number(next_, c.values[0], '.');
        if (c.axes == Coordinates::all) {
            *next_++ = '/';
            next_ = put_number(next_, c.values[1], '.');
        }
        *next_++ = '/';
        next_ = put_number(next_, c.values[2], '.');
    }

    // The coordinates rewritten in place, the others kept as they stand.
    void write_some(const Coordinates& c, std::string_view coordinates)
    {
        const std::span<const std::size_t> axes = axes_in_order(c.axes);
        const auto parts = commands::split_coordinates<3>(coordinates);
        std::string_view rest = coordinates;
        for (std::size_t i = 0; i < axes.size(); ++i) {
            if (i > 0)
                put("/");
            // The last part runs to the end of the line.
            const std::string_view part = i + 1 == axes.size() ? rest : parts[i];
            if ((c.rewritten & (1U << axes[i])) != 0) {
                make_room(number_room);
                next_ = put_number(next_, c.values[axes[i]], '.');
            } else {
                put(part);
            }
            rest.remove_prefix(std::min(rest.size(), part.size() + 1));
        }
    }

    std::string& out_;
    std::string_view text_;
    bool crlf_only_;
    bool kept_; // the breaks copied as they stand, none added
    bool as_they_stand_; // the text between edits copied byte for byte
    std::size_t copied_ = 0;
    char* buffer_;
    char* buffer_end_;
    char* next_;
};

} // namespace

void write_edits(std::string& out, std::string_view text, std::span<const Edit> edits, LineBreaks breaks,
    BreaksWritten written)
{
    // 2 KB: each append is a copy of a few blocks, and the buffer stays in
    // the processor's nearest cache.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): written before it is read
    std::array<char, 2048> buffer;
    TextWriter writer(out, text, breaks, written, buffer);
    for (const Edit& edit : edits)
        writer.write(edit);
    writer.finish();
}

} // namespace kelvadrin
