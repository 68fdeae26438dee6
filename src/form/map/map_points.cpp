/*
 * Reads the points the map draws out of a script's text, and pairs two such readings to show what
 * moved. find_points hands the text to a PointReader, which goes over the indexed lines twice: the
 * first pass collects headings and the uses and values of variables, the second places the points.
 * Two passes are needed because a declaration may stand before the line that names its variable,
 * and a position before its object's rotation. Each list comes out in line order, which find_moves
 * relies on to pair points in one walk.
 */
#include "map_points.h"

#include "script_index.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

namespace kelvadrin::map {
namespace {

// Everything the map shows, positions held in variables and headings included.
constexpr LineKinds map_kinds{LineKind::position, LineKind::rotation, LineKind::area_point,
    LineKind::sound_position, LineKind::declaration, LineKind::object_start};

// Where a line with `count` coordinates places its point: nothing where the
// shift would fail on them.
std::optional<MapPoint> place(const IndexedLine& line, std::size_t count)
{
    // With three coordinates (x/y/z) the last is at index 2, with two (x/z) at index 1, so
    // values[count - 1] below is z either way.
    if (!line.read_all(count))
        return std::nullopt;
    // Every coordinate is tried, the unseen height too: a line whose y does not fit a double
    // places nothing, even with a good x and z. The doubles are thrown away; the point keeps the
    // extended values.
    double unused = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!store_double(line.values[i], unused))
            return std::nullopt;
    }
    return MapPoint{line.values[0], line.values[count - 1], line.line, no_name, std::nullopt};
}

// Good for one run, which moves the result out.
class PointReader {
public:
    explicit PointReader(std::string_view text)
        : index_(text, map_kinds)
    {
    }

    ScriptPoints run()
    {
        // Named, so that it lives until run returns; a temporary would end with this statement.
        const ExtendedPrecision precision;
        // Filled in object order, so that an object's number is also the index of its name and its
        // heading.
        for (const IndexedLine& object : index_.objects())
            points_.names.emplace_back(index_.name_of(object));
        headings_.resize(index_.objects().size());
        // Has to finish before the first add, which looks up headings, uses and first declarations
        // that may come from later lines.
        note_uses();
        for (const IndexedLine& line : index_.lines())
            add(line);
        return std::move(points_);
    }

private:
    // For each variable named as a position: the object that first names
    // it, whether only sounds do, and its first declaration with a value.
    void note_uses()
    {
        for (const IndexedLine& line : index_.lines()) {
            if (line.kind == LineKind::declaration) {
                if (!line.named && line.argument != std::string_view::npos)
                    first_declaration_.try_emplace(index_.names().find(index_.name_of(line)), &line);
                continue;
            }
            if (line.kind == LineKind::rotation) {
                note_heading(line);
                continue;
            }
            if (!line.named)
                continue;
            const std::size_t name = index_.names().find(index_.name_of(line));
            // The object stays that of the first line naming the variable, while only_sounds can
            // only fall from true to false. One position line among many sound lines is enough to
            // list the variable with the objects.
            Use& use = uses_.try_emplace(name, Use{line.object, true}).first->second;
            if (line.kind == LineKind::position)
                use.only_sounds = false;
        }
    }

    // An object's first rotation line that reads gives its heading.
    void note_heading(const IndexedLine& line)
    {
        // A rotation line that does not read leaves the heading empty, so the object's next one
        // gets its turn; once set, it stays.
        if (line.named || line.object == no_object || headings_[line.object])
            return;
        double heading = 0;
        // All three numbers must read, though only the first is kept.
        if (line.read_all(3) && store_double(line.values[0], heading))
            headings_[line.object] = heading;
    }

    [[nodiscard]] std::optional<double> heading_of(std::uint32_t object) const noexcept
    {
        return object == no_object ? std::nullopt : headings_[object];
    }

    void add(const IndexedLine& line)
    {
        switch (line.kind) {
        case LineKind::position:
        case LineKind::sound_position:
            // The point of a named position comes from its declaration, so that it is listed once
            // however many lines name it.
            if (line.named)
                return;
            if (const std::optional<MapPoint> point = place(line, 3)) {
                std::vector<MapPoint>& list
                    = line.kind == LineKind::position ? points_.objects : points_.sounds;
                list.push_back(*point);
                if (line.kind == LineKind::position) {
                    list.back().name = name_of(line.object);
                    list.back().heading = heading_of(line.object);
                }
            }
            return;
        case LineKind::area_point:
            if (const std::optional<MapPoint> point = line.named ? declared_point(line) : place(line, 2)) {
                points_.outline.push_back(*point);
                // Here each use of a variable gives a point of its own, under the line of the use
                // and not of the declaration. That keeps the outline in line order, both for
                // joining it and for add_moves.
                points_.outline.back().line = line.line;
            }
            return;
        case LineKind::declaration:
            add_declaration(line);
            return;
        case LineKind::rotation:
        case LineKind::object_start:
            return;
        }
    }

    // A declaration of a position held in a variable, once, where the shift
    // moves it; none where the shift leaves it.
    void add_declaration(const IndexedLine& line)
    {
        const std::size_t name = index_.names().find(index_.name_of(line));
        // The test for none comes first, as the calls after it take a known name. Two-coordinate
        // variables belong to area points and are placed where they are used.
        if (name == PositionNames::none || index_.names().coordinates(name) != 3
            || index_.names().left_reason(name, !line.named && line.argument != std::string_view::npos))
            return;
        const std::optional<MapPoint> point = place(read_declaration(index_, line, 3), 3);
        if (!point)
            return;
        // at throws for a name without an entry, so this depends on note_uses having recorded each
        // name that gets this far.
        const Use& use = uses_.at(name);
        std::vector<MapPoint>& list = use.only_sounds ? points_.sounds : points_.objects;
        list.push_back(*point);
        if (!use.only_sounds) {
            list.back().name = name_of(use.object);
            list.back().heading = heading_of(use.object);
        }
    }

    // An area point held in a variable: at its first declaration, where that moves.
    std::optional<MapPoint> declared_point(const IndexedLine& use) const
    {
        const std::size_t name = index_.names().find(index_.name_of(use));
        if (name == PositionNames::none || index_.names().coordinates(name) != 2
            || index_.names().used_otherwise_at(name))
            return std::nullopt;
        // Holds only declarations with a value of their own; without one the area point is not
        // placed.
        const auto declaration = first_declaration_.find(name);
        if (declaration == first_declaration_.end())
            return std::nullopt;
        return place(read_declaration(index_, *declaration->second, 2), 2);
    }

    [[nodiscard]] std::size_t name_of(std::uint32_t object) const noexcept
    {
        // The two "none" values are different constants of different types, so one is translated
        // into the other.
        return object == no_object ? no_name : object;
    }

    struct Use {
        std::uint32_t object = no_object;
        bool only_sounds = true;
    };

    ScriptIndex index_;
    std::unordered_map<std::size_t, Use> uses_;
    // Points into the lines of index_, which must not change while this is in use.
    std::unordered_map<std::size_t, const IndexedLine*> first_declaration_;
    std::vector<std::optional<double>> headings_; // by object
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
        // An exact comparison: a point that reads the same as before gives no move.
        if (was->line == point.line && (was->x != point.x || was->z != point.z))
            moves.push_back({*was, point});
    }
}

} // namespace

ScriptPoints find_points(std::string_view text)
{
    return PointReader(text).run();
}

std::vector<Move> find_moves(const ScriptPoints& before, const ScriptPoints& after)
{
    std::vector<Move> moves;
    // Only a first guess from the objects; the vector grows if outline and sounds need more.
    moves.reserve(std::min(before.objects.size(), after.objects.size()));
    add_moves(before.objects, after.objects, moves);
    add_moves(before.outline, after.outline, moves);
    add_moves(before.sounds, after.sounds, moves);
    return moves;
}

} // namespace kelvadrin::map
