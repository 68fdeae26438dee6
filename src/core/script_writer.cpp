#include "script_writer.h"

#include "commands.h"
#include "number_write.h"

#include <array>

namespace kelvadrin {
namespace {

// The axes of a line's coordinates in the order it writes them.
std::span<const std::size_t> axes_in_order(std::uint8_t axes) noexcept
{
    static constexpr std::array<std::size_t, 3> xyz{0, 1, 2};
    static constexpr std::array<std::size_t, 2> xz{0, 2};
    return axes == Coordinates::all ? std::span<const std::size_t>(xyz) : std::span<const std::size_t>(xz);
}

class TextWriter {
public:
    TextWriter(std::string& out, std::string_view text, LineBreaks breaks, BreaksWritten written) noexcept
        : out_(out)
        , text_(text)
        , breaks_(breaks)
        , kept_(written == BreaksWritten::kept)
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
        if (kept_)
            return;
        const bool broken = breaks_ == LineBreaks::crlf_only ? text_.ends_with(crlf)
                                                             : text_.ends_with('\n') || text_.ends_with('\r');
        if (!text_.empty() && !broken)
            out_ += crlf;
    }

private:
    // The text from where the last copy ended up to `end`.
    void copy_to(std::size_t end)
    {
        if (breaks_ == LineBreaks::crlf_only || kept_)
            out_.append(text_.data() + copied_, end - copied_);
        else
            append_with_crlf(out_, text_, copied_, end);
        copied_ = end;
    }

    // Every coordinate written anew and joined by "/".
    void write_all(const Coordinates& c)
    {
        char buffer[3 * number_room];
        char* p = put_number(buffer, c.values[0], '.');
        if (c.axes == Coordinates::all) {
            *p++ = '/';
            p = put_number(p, c.values[1], '.');
        }
        *p++ = '/';
        p = put_number(p, c.values[2], '.');
        out_.append(buffer, static_cast<std::size_t>(p - buffer));
    }

    // The coordinates rewritten in place, the others kept as they stand.
    void write_some(const Coordinates& c, std::string_view coordinates)
    {
        const std::span<const std::size_t> axes = axes_in_order(c.axes);
        const auto parts = commands::split_coordinates<3>(coordinates);
        std::string_view rest = coordinates;
        for (std::size_t i = 0; i < axes.size(); ++i) {
            if (i > 0)
                out_ += '/';
            // The last part runs to the end of the line.
            const std::string_view part = i + 1 == axes.size() ? rest : parts[i];
            if ((c.rewritten & (1U << axes[i])) != 0)
                append_number(out_, c.values[axes[i]], '.');
            else
                out_ += part;
            rest.remove_prefix(std::min(rest.size(), part.size() + 1));
        }
    }

    std::string& out_;
    std::string_view text_;
    LineBreaks breaks_;
    bool kept_; // the breaks copied as they stand, none added
    std::size_t copied_ = 0;
};

} // namespace

void write_edits(std::string& out, std::string_view text, std::span<const Edit> edits, LineBreaks breaks,
    BreaksWritten written)
{
    TextWriter writer(out, text, breaks, written);
    for (const Edit& edit : edits)
        writer.write(edit);
    writer.finish();
}

} // namespace kelvadrin
