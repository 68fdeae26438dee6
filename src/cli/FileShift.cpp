#include "FileShift.h"

#include "Buffers.h"
#include "Parallel.h"
#include "lines.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kelvadrin::cli {
namespace {

// A part's share of the file, cut after line breaks so each line falls to
// one part: its lines start after the first CR LF that begins at or after
// `begin` - 1 (at the start of the file, for the first part) and end with the
// first one that begins at or after `end` - 1 (at the end, for the last).
struct PartPlan {
    qint64 begin = 0, end = 0;
    bool first = false, last = false;
    // The bytes whose shifted text the part makes room for: the whole file's
    // for the first part, so that the parts can be joined in its memory.
    qint64 room = 0;
};

struct PartOutcome {
    bool usable = false; // false: the general way is needed
    qint64 start = -1, stop = -1; // where its lines start and end
    std::size_t lines = 0;
    std::size_t shiftedLines = 0;
    std::string text;
    std::optional<ShiftFailure> failure; // its line counted within the part
};

// A window onto the file that moves forward: data() starts at position().
class StepReader {
public:
    enum class Fill { More, End, Error };

    StepReader(const QString& name, std::size_t step)
        : file_(name)
        , buffer_(2 * step, '\0')
    {
    }

    bool open(qint64 from)
    {
        position_ = from;
        return file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered) && file_.seek(from);
    }

    // Reads on, making room when a line fills the whole buffer.
    Fill fill()
    {
        if (size_ == buffer_.size())
            buffer_.resize(2 * buffer_.size());
        const qint64 got = file_.read(buffer_.data() + size_, static_cast<qint64>(buffer_.size() - size_));
        if (got < 0)
            return Fill::Error;
        size_ += static_cast<std::size_t>(got);
        return got == 0 ? Fill::End : Fill::More;
    }

    [[nodiscard]] std::string_view data() const noexcept { return {buffer_.data(), size_}; }
    [[nodiscard]] qint64 position() const noexcept { return position_; }

    void drop(std::size_t count)
    {
        std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(count),
            buffer_.begin() + static_cast<std::ptrdiff_t>(size_), buffer_.begin());
        size_ -= count;
        position_ += static_cast<qint64>(count);
    }

private:
    QFile file_;
    std::string buffer_;
    std::size_t size_ = 0;
    qint64 position_ = 0;
};

// Whether the bytes in view from `checked` on keep the window's line breaks:
// no NUL, no LF first in view (the byte before is an LF or nothing), every CR
// followed by LF and every LF preceded by CR, and at the end of the file no
// CR last. Checked as the bytes come in, so a file that needs the general way
// is given up at once.
bool windowBreaks(std::string_view data, std::size_t checked, bool atEnd) noexcept
{
    if (data.empty())
        return true;
    if ((checked == 0 && data.front() == '\n') || (atEnd && data.back() == '\r'))
        return false;
    const std::string_view fresh = data.substr(checked == 0 ? 0 : checked - 1);
    if (fresh.find('\0') != std::string_view::npos)
        return false;
    // In blocks with a byte-sized result, so the compiler checks many bytes at a time.
    for (std::size_t i = 0; i + 1 < fresh.size();) {
        const std::size_t blockEnd = std::min(fresh.size() - 1, i + 256);
        std::uint8_t unpaired = 0;
        for (; i < blockEnd; ++i)
            unpaired |= static_cast<std::uint8_t>((fresh[i] == '\r') != (fresh[i + 1] == '\n'));
        if (unpaired != 0)
            return false;
    }
    return true;
}

// Skips past the first line break in view or to come (the reader starts one
// byte before the part's share); false on a read error.
bool skipToStart(StepReader& reader)
{
    for (StepReader::Fill fill = StepReader::Fill::More;;) {
        const std::size_t found = reader.data().find(crlf);
        if (found != std::string_view::npos) {
            reader.drop(found + crlf.size());
            return true;
        }
        // Keep a last CR, which may start the line break.
        reader.drop(reader.data().empty() ? 0 : reader.data().size() - 1);
        if (fill == StepReader::Fill::End) {
            reader.drop(reader.data().size());
            return true;
        }
        if ((fill = reader.fill()) == StepReader::Fill::Error)
            return false;
    }
}

struct Take {
    std::size_t size = 0;
    bool done = false;
};

// How much of the data in view to shift now: up to the part's end when it is
// in view, else up to the last line break; all that is left at the end of the file.
Take linesToTake(std::string_view data, qint64 position, const PartPlan& plan, bool atEnd)
{
    if (!plan.last) {
        const auto from = static_cast<std::size_t>(std::max<qint64>(plan.end - 1 - position, 0));
        const std::size_t stop = data.find(crlf, from);
        if (stop != std::string_view::npos)
            return {stop + crlf.size(), true};
    }
    if (atEnd)
        return {data.size(), true};
    const std::size_t last = data.rfind(crlf);
    return {last == std::string_view::npos ? 0 : last + crlf.size(), false};
}

// Shifts whole lines onto the part's text; false at a failure.
bool shiftLines(std::string_view lines, const OffsetTexts& offsets, PartOutcome& part)
{
    ShiftResult result = shift_positions(lines, offsets, '.', std::move(part.text));
    part.text = std::move(result.text);
    part.shiftedLines += result.shifted_lines;
    if (result.failure) {
        part.failure = std::move(result.failure);
        part.failure->line += part.lines;
        part.usable = true;
        return false;
    }
    part.lines += result.lines;
    return true;
}

void shiftPart(const QString& name, const PartPlan& plan, const OffsetTexts& offsets, std::size_t step,
    PartOutcome& part)
{
    StepReader reader(name, step);
    if (!reader.open(plan.first ? 0 : plan.begin - 1) || (!plan.first && !skipToStart(reader)))
        return;
    part.start = reader.position();
    // A line that runs past the part's share leaves it nothing: its end is
    // the line break just skipped.
    if (!plan.last && part.start > plan.end) {
        part.stop = part.start;
        part.usable = true;
        return;
    }
    part.text = largeString(static_cast<std::size_t>(plan.room) / 8 * 9 + step);
    std::size_t checked = 0; // bytes in view already checked
    for (bool atEnd = false;;) {
        const StepReader::Fill fill = atEnd ? StepReader::Fill::End : reader.fill();
        atEnd = fill == StepReader::Fill::End;
        if (fill == StepReader::Fill::Error || !windowBreaks(reader.data(), checked, atEnd))
            return;
        const Take take = linesToTake(reader.data(), reader.position(), plan, atEnd);
        if (!shiftLines(reader.data().substr(0, take.size), offsets, part))
            return;
        reader.drop(take.size);
        checked = reader.data().size();
        if (take.done)
            break;
    }
    part.stop = reader.position();
    part.usable = true;
}

std::vector<PartPlan> planParts(qint64 size, std::size_t count)
{
    // Every part but the first begins one byte or more into the file.
    std::vector<PartPlan> plans(
        std::clamp<std::size_t>(count, 1, static_cast<std::size_t>(std::max<qint64>(size, 1))));
    const qint64 share = size / static_cast<qint64>(plans.size());
    for (std::size_t i = 0; i < plans.size(); ++i) {
        plans[i].begin = share * static_cast<qint64>(i);
        plans[i].end = i + 1 == plans.size() ? size : share * static_cast<qint64>(i + 1);
        plans[i].room = plans[i].end - plans[i].begin;
    }
    plans.front().room = size;
    plans.front().first = true;
    plans.back().last = true;
    return plans;
}

// The parts in order, each starting where the one before stopped; the first
// failure in line order decides. Parts that disagree, or a size that changed,
// mean the file changed while being read: the general way reads it again.
std::optional<ShiftedScript> merge(std::vector<PartOutcome>& parts, qint64 size)
{
    ShiftedScript script;
    std::size_t linesBefore = 0;
    qint64 expected = 0;
    for (PartOutcome& part : parts) {
        if (!part.usable || part.start != expected)
            return std::nullopt;
        if (part.failure) {
            script.failure = std::move(part.failure);
            script.failure->line += linesBefore;
            script.pieces.clear();
            return script;
        }
        script.shiftedLines += part.shiftedLines;
        script.pieces.push_back(std::move(part.text));
        linesBefore += part.lines;
        expected = part.stop;
    }
    if (expected != size)
        return std::nullopt;
    return script;
}

} // namespace

std::optional<ShiftedScript> shiftFileInParts(
    const QString& name, const OffsetTexts& offsets, std::size_t parts, std::size_t step)
{
    const QFileInfo info(name);
    if (!info.isFile())
        return std::nullopt;
    const qint64 size = info.size();
    const std::vector<PartPlan> plans = planParts(size, parts);
    std::vector<PartOutcome> outcomes(plans.size());
    runShared(plans.size(), [&](std::size_t i) {
        try {
            shiftPart(name, plans[i], offsets, std::max<std::size_t>(step, 1), outcomes[i]);
        } catch (...) {
            outcomes[i].usable = false; // the general way will meet it again
        }
    });
    return merge(outcomes, size);
}

} // namespace kelvadrin::cli
