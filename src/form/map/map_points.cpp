/*
 * Collects the places a script gives, one line after the other, and pairs two such collections
 * into moves. PointWalk sorts each command's point into objects, outline or sounds and stamps it
 * with its line index, by which find_moves later matches. A line that is no command may create an
 * object; its name then goes to the objects that follow, until the next such line.
 */
#include "map_points.h"

#include "commands.h"
#include "lines.h"
#include "number_read.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kelvadrin::map {
namespace {

using commands::Kind;

inline constexpr commands::Keyword create_word("Object.create");

// The argument of an "Object.create" line, without the blanks around it;
// nothing for another line.
std::optional<std::string_view> created_name(std::string_view line)
{
    const std::size_t word = commands::skip_blanks(line, 0);
    if (!create_word.starts(line.substr(word)))
        return std::nullopt;
    const std::size_t end = word + create_word.size();
    // The word must end here, so "Object.created" is another word. A line that ends right after
    // the word passes and gives an empty name.
    if (end < line.size() && !commands::is_blank(line[end]))
        return std::nullopt;
    std::string_view name = line.substr(commands::skip_blanks(line, end));
    while (!name.empty() && commands::is_blank(name.back()))
        name.remove_suffix(1);
    return name;
}

// Reads x and z from the coordinates; false when either is no number or too
// large for a double (the shift would fail there).
template <std::size_t Count>
bool read_place(std::string_view coordinates, std::string_view text, MapPoint& point)
{
    // The first part is x and the last is z for either count: "10/5/20" and "10/20" both give x 10
    // and z 20.
    const auto parts = commands::split_coordinates<Count>(coordinates);
    const NumberRead x = read_coordinate(parts.front(), text);
    const NumberRead z = read_coordinate(parts.back(), text);
    double unused = 0;
    // The doubles are thrown away, as only the range matters here. The point keeps the extended
    // values.
    if (!x.ok || !z.ok || !store_double(x.value, unused) || !store_double(z.value, unused))
        return false;
    if constexpr (Count == 3) { // the height must read too, or the line fails
        const NumberRead y = read_coordinate(parts[1], text);
        if (!y.ok || !store_double(y.value, unused))
            return false;
    }
    point.x = x.value;
    point.z = z.value;
    return true;
}

class PointWalk {
public:
    explicit PointWalk(std::string_view text) noexcept
        : text_(text)
    {
    }

    // Runs once for each walk, since it moves the points out at the end.
    ScriptPoints run()
    {
        const ExtendedPrecision precision;
        LineReader reader(text_);
        // The index also counts lines that place nothing, or the points would not match the lines
        // of the box.
        for (std::string_view line; reader.next(line); ++index_)
            step(line);
        return std::move(points_);
    }

private:
    void step(std::string_view line)
    {
        const std::optional<commands::Command> command = commands::command_of<true>(line);
        if (!command) {
            if (const std::optional<std::string_view> name = created_name(line)) {
                // Copied, because the view points into the text while the names stay with the
                // result. Points refer to a name by index, which holds while the vector grows.
                points_.names.emplace_back(*name);
                name_ = points_.names.size() - 1;
            }
            return;
        }
        // Outline points and sounds keep no_name; only an object takes the current name below.
        MapPoint point{0, 0, index_, no_name};
        const std::string_view coordinates = line.substr(command->start);
        switch (command->kind) {
        case Kind::position:
            point.name = name_;
            if (read_place<3>(coordinates, text_, point))
                points_.objects.push_back(point);
            break;
        case Kind::area_point:
            if (read_place<2>(coordinates, text_, point))
                points_.outline.push_back(point);
            break;
        case Kind::sound_position:
            if (read_place<3>(coordinates, text_, point))
                points_.sounds.push_back(point);
            break;
        }
    }

    std::string_view text_;
    std::size_t index_ = 0;
    std::size_t name_ = no_name;
    ScriptPoints points_;
};

// Pairs the points of one kind by their line; both lists are in line order.
void add_moves(
    const std::vector<MapPoint>& before, const std::vector<MapPoint>& after, std::vector<Move>& moves)
{
    auto was = before.begin();
    for (const MapPoint& point : after) {
        while (was != before.end() && was->line < point.line)
            ++was;
        if (was == before.end())
            return;
        // A point that stayed in place is no move, so an unchanged text gives an empty list.
        if (was->line == point.line && (was->x != point.x || was->z != point.z))
            moves.push_back({*was, point});
    }
}

} // namespace

ScriptPoints find_points(std::string_view text)
{
    return PointWalk(text).run();
}

std::vector<Move> find_moves(const ScriptPoints& before, const ScriptPoints& after)
{
    std::vector<Move> moves;
    // Room for the objects alone; outline points and sounds may make it grow.
    moves.reserve(std::min(before.objects.size(), after.objects.size()));
    add_moves(before.objects, after.objects, moves);
    add_moves(before.outline, after.outline, moves);
    add_moves(before.sounds, after.sounds, moves);
    return moves;
}

} // namespace kelvadrin::map
