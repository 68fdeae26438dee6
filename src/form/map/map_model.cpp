/*
 * Holds the map's state and derives from it what the windows paint. Texts become points, moves and
 * an area; the setters of script, area, turn and offsets then call update_preview, which works out
 * pivot and preview anew. A drag keeps its values apart from the settled ones: drag_start_ marks
 * an area being drawn, drag_angle_ a handle being turned, and area(), inside_count() and angle()
 * prefer them while they last. Finishing a drag copies them over, cancelling just drops them. The
 * view refits itself after changes until the user zooms or pans.
 */
#include "map_model.h"

#include "map_texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

namespace kelvadrin::map {
namespace {

std::optional<Bounds> bounds_of(std::span<const MapPoint> points)
{
    // Without points minmax_element would return the end, which must not be dereferenced below.
    if (points.empty())
        return std::nullopt;
    const auto [min_x, max_x] = std::minmax_element(
        points.begin(), points.end(), [](const MapPoint& a, const MapPoint& b) { return a.x < b.x; });
    const auto [min_z, max_z] = std::minmax_element(
        points.begin(), points.end(), [](const MapPoint& a, const MapPoint& b) { return a.z < b.z; });
    return Bounds{static_cast<double>(min_x->x), static_cast<double>(min_z->z), static_cast<double>(max_x->x),
        static_cast<double>(max_z->z)};
}

// Nothing joined with a box is that box, so callers can chain parts that may be empty.
std::optional<Bounds> joined(const std::optional<Bounds>& a, const std::optional<Bounds>& b)
{
    if (!a)
        return b;
    return b ? a->joined(*b) : a;
}

// A number as the user writes it: the shortest text that reads back as it,
// with an exponent from 1e16 on ("1e+300"), where the digits would be more
// than a bar's label can hold.
std::string number_text(double value, char separator)
{
    char buffer[64];
    const auto format = std::abs(value) < 1e16 ? std::chars_format::fixed : std::chars_format::scientific;
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, format).ptr;
    std::string text(buffer, end);
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

bool same_places(const std::vector<MapPoint>& a, const std::vector<MapPoint>& b)
{
    // Given both ends, equal also reports outlines of different length as different. Only x and z
    // are compared, not lines or headings.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const MapPoint& p, const MapPoint& q) { return p.x == q.x && p.z == q.z; });
}

} // namespace

void MapModel::set_decimal_separator(char separator)
{
    // Set it before set_corners, which reads its texts with the separator in force at that moment.
    separator_ = separator;
    update_preview();
}

void MapModel::set_script(std::string_view text)
{
    points_ = find_points(text);
    // The moves and the moved outline belonged to the old text; they stay empty until set_shifted.
    moves_.clear();
    moved_outline_.clear();
    if (area_)
        inside_ = count(*area_);
    update_preview();
    refit_if_following();
}

void MapModel::set_shifted(std::string_view text)
{
    ScriptPoints shifted = find_points(text);
    // Compared with the points of set_script, which must therefore have come first. They are not
    // replaced, so the old places can still be drawn beside the new ones.
    moves_ = find_moves(points_, shifted);
    moved_outline_.clear();
    if (!same_places(points_.outline, shifted.outline))
        moved_outline_ = std::move(shifted.outline);
    refit_if_following();
}

void MapModel::set_corners(const CornerTexts& texts)
{
    area_ = Area::read(texts, separator_);
    inside_ = area_ ? count(*area_) : 0;
    update_preview();
}

void MapModel::clear_area()
{
    area_.reset();
    inside_ = 0;
    update_preview();
}

void MapModel::set_turn(std::optional<TurnTexts> turn)
{
    turn_ = std::move(turn);
    update_preview();
}

void MapModel::set_offsets(std::optional<OffsetTexts> offsets)
{
    offsets_ = std::move(offsets);
    update_preview();
}

// The plan "Start" would make of the form's numbers, the dragged angle in
// place of the typed one: the pivot and the preview are the core's.
void MapModel::update_preview()
{
    // Cleared first, so that the early return leaves no pivot or preview of an earlier turn
    // behind.
    pivot_.reset();
    typed_angle_.reset();
    preview_ = {};
    if (!turn_)
        return;
    // A copy: the dragged angle must not overwrite the typed one, which cancel_drag brings back.
    TurnTexts turn = *turn_;
    if (drag_angle_)
        turn.angle = angle_text(*drag_angle_, separator_);
    const std::optional<Area>& drawn = area();
    const ShiftPlan plan(offsets_, drawn ? std::optional(drawn->texts()) : std::nullopt, std::move(turn),
        false, separator_);
    if (const std::optional<std::array<Extended, 2>> pivot = plan.turn()->pivot())
        pivot_ = WorldPoint{static_cast<double>((*pivot)[0]), static_cast<double>((*pivot)[1])};
    typed_angle_ = plan.turn()->degrees();
    // Qualified, as the member function of the same name would otherwise hide the free one.
    preview_ = map::preview(points_, plan);
}

std::optional<double> MapModel::angle() const noexcept
{
    if (drag_angle_)
        return drag_angle_;
    return typed_angle_ ? std::optional(static_cast<double>(*typed_angle_)) : std::nullopt;
}

std::optional<ScreenPoint> MapModel::handle() const noexcept
{
    if (!pivot_)
        return std::nullopt;
    // An angle that does not read counts as 0, so that wherever there is a pivot there is a handle
    // to grab.
    return map::heading_tick(*pivot_, angle().value_or(0), viewport_, handle_radius).to;
}

std::optional<ScreenSegment> MapModel::heading_tick(const Move& move) const noexcept
{
    if (!move.to.heading)
        return std::nullopt;
    return map::heading_tick({static_cast<double>(move.to.x), static_cast<double>(move.to.z)}, *move.to.heading,
        viewport_, tick_length);
}

void MapModel::resize(int width, int height)
{
    viewport_.resize(width, height);
    refit_if_following();
}

void MapModel::show_all()
{
    // Only this turns following on again once a zoom or a pan has ended it.
    following_ = true;
    refit_if_following();
}

void MapModel::refit_if_following()
{
    if (following_)
        viewport_.fit(bounds(), margin);
}

std::optional<Bounds> MapModel::bounds() const noexcept
{
    // With the chosen script hidden, its objects, outline, sounds and moves must not widen the
    // view.
    if (!layers_.chosen_shown())
        return layers_.bounds();
    std::optional<Bounds> all = joined(bounds_of(points_.objects), bounds_of(points_.outline));
    all = joined(all, bounds_of(points_.sounds));
    for (const Move& move : moves_) {
        const auto x = static_cast<double>(move.to.x);
        const auto z = static_cast<double>(move.to.z);
        all = joined(all, Bounds{x, z, x, z});
    }
    return joined(all, layers_.bounds());
}

std::size_t MapModel::count(const Area& area) const noexcept
{
    // The layers leave the chosen script out, so it is added here: 12 objects of its own and 25 in
    // the others make 37.
    return (layers_.chosen_takes_part() ? count_inside(points_.objects, area) : 0)
        + layers_.inside_count(area);
}

void MapModel::set_layers(std::vector<Layer> layers, std::optional<std::size_t> chosen)
{
    layers_.set(std::move(layers), chosen);
    if (area_)
        inside_ = count(*area_);
    refit_if_following();
}

void MapModel::hide_layer(std::size_t layer, bool hidden)
{
    // No new count: hidden layers still count in the area, only the bounds change.
    layers_.hide(layer, hidden);
    refit_if_following();
}

std::optional<MapModel::ObjectPick> MapModel::object_at(ScreenPoint at) const
{
    std::optional<ObjectPick> pick;
    // Beyond any hit, so that without one in the chosen script a layer's object at the full 8
    // pixels still passes the test below. At equal distance the chosen script wins.
    double distance = pick_radius + 1;
    if (layers_.chosen_shown()) {
        if (const std::optional<std::size_t> found = nearest(points_.objects, viewport_, at, pick_radius)) {
            const MapPoint& object = points_.objects[*found];
            const ScreenPoint p
                = viewport_.to_screen({static_cast<double>(object.x), static_cast<double>(object.z)});
            distance = std::hypot(p.x - at.x, p.y - at.y);
            pick = ObjectPick{layers_.chosen(), object.line};
        }
    }
    if (const auto other = layers_.object_at(viewport_, at, pick_radius); other && other->distance < distance)
        pick = ObjectPick{other->layer, other->line};
    return pick;
}

void MapModel::wheel(ScreenPoint at, double notches)
{
    following_ = false;
    // Two notches zoom by 1.25 * 1.25 = 1.5625, one notch back by 0.8. The start of a drag is held
    // in map units and stays put; its other corner is read anew through the changed view.
    viewport_.zoom_about(at, std::pow(wheel_step, notches));
    if (dragging())
        update_drag(at);
}

void MapModel::press(MouseButton button, ScreenPoint at)
{
    pointer_ = at;
    const std::optional<ScreenPoint> grip = handle();
    // The handle comes before drawing, so an area cannot be started within 8 pixels of it. It
    // exists only with a pivot, and thus with a turn.
    if (button == MouseButton::left && grip && std::hypot(at.x - grip->x, at.y - grip->y) <= pick_radius) {
        // Starts at the angle shown, so that the press alone does not make the handle jump to the
        // pointer.
        drag_angle_ = angle().value_or(0);
        update_preview();
    } else if (button == MouseButton::left) {
        drag_start_ = viewport_.to_world(at);
        drag_start_screen_ = at;
        update_drag(at);
    } else {
        pan_from_ = at;
    }
}

void MapModel::move_to(ScreenPoint at, bool snap)
{
    pointer_ = at;
    if (turning() && pivot_) {
        // The angle comes from the pivot's place on the screen, so it follows the pointer whatever
        // the zoom.
        drag_angle_ = angle_towards(viewport_.to_screen(*pivot_), at, snap);
        update_preview();
    }
    if (pan_from_) {
        following_ = false;
        // Moves by the step since the last event, hence the new pan_from_ below. It comes before
        // update_drag, which must read the corner through the panned view.
        viewport_.pan(at.x - pan_from_->x, at.y - pan_from_->y);
        pan_from_ = at;
    }
    if (dragging())
        update_drag(at);
}

void MapModel::update_drag(ScreenPoint at)
{
    // Goes through the rounded texts, so that the area shown and counted is the one the form's
    // corners will give: 12.34567 becomes 12.346 first.
    drag_area_ = Area::read(
        corner_texts(bounds_between(*drag_start_, viewport_.to_world(at)), separator_), separator_);
    drag_inside_ = drag_area_ ? count(*drag_area_) : 0;
    update_preview();
}

MapModel::DragEnd MapModel::finish_drag(MouseButton button, ScreenPoint at, bool snap)
{
    if (button == MouseButton::left && turning()) {
        // Takes in the last position and the snap before the angle is turned into text.
        move_to(at, snap);
        turn_->angle = angle_text(*drag_angle_, separator_);
        drag_angle_.reset();
        update_preview();
        return {std::nullopt, turn_->angle};
    }
    return {release(button, at), std::nullopt};
}

std::optional<CornerTexts> MapModel::release(MouseButton button, ScreenPoint at)
{
    pointer_ = at;
    if (button != MouseButton::left) {
        pan_from_.reset();
        return std::nullopt;
    }
    // No endless recursion: finish_drag calls back here only for another button or when no handle
    // is turned.
    if (turning())
        return finish_drag(button, at).corners;
    if (!dragging())
        return std::nullopt;
    // Measured from the press on both axes: 2 pixels are a click, 3 on either axis a drag. A drag
    // that returns to its start is a click too, and leaves the earlier area.
    const bool click = std::abs(at.x - drag_start_screen_.x) < click_slack
        && std::abs(at.y - drag_start_screen_.y) < click_slack;
    if (!click)
        update_drag(at);
    // Must precede update_preview, since area() goes by drag_start_ to choose between the drag's
    // area and the settled one.
    drag_start_.reset();
    if (click || !drag_area_) {
        update_preview();
        return std::nullopt;
    }
    area_ = std::move(drag_area_);
    inside_ = drag_inside_;
    update_preview();
    return area_->texts();
}

bool MapModel::cancel_drag()
{
    if (!dragging() && !turning())
        return false;
    // Nothing has to be restored: area_ and the typed angle were not touched during the drag.
    drag_start_.reset();
    drag_angle_.reset();
    update_preview();
    return true;
}

void MapModel::lose_mouse()
{
    drag_start_.reset();
    pan_from_.reset();
    if (turning()) {
        drag_angle_.reset();
        update_preview();
    }
}

std::optional<std::size_t> MapModel::object_line_at(ScreenPoint at) const
{
    const std::optional<std::size_t> found = nearest(points_.objects, viewport_, at, pick_radius);
    return found ? std::optional(points_.objects[*found].line) : std::nullopt;
}

std::string MapModel::status_text() const
{
    if (!pointer_)
        return {};
    const WorldPoint world = viewport_.to_world(*pointer_);
    // Borrows the corner texts for their rounding and separator; only the first two are used, the
    // zeros fill the other corner.
    const CornerTexts place = corner_texts({world.x, world.z, 0, 0}, separator_);
    std::string text = pointer_text(place[0], place[1]);
    if (const std::optional<std::size_t> found
        = nearest(points_.objects, viewport_, *pointer_, pick_radius)) {
        const MapPoint& object = points_.objects[*found];
        text += "  " + object_text(points_.name_of(object), object.line);
    }
    return text;
}

std::string MapModel::inside_text() const
{
    if (!area())
        return {};
    return map::inside_text(inside_count());
}

ScaleBar MapModel::scale_bar(double max_pixels) const noexcept
{
    return map::scale_bar(viewport_.scale(), max_pixels);
}

std::string MapModel::scale_text(const ScaleBar& bar) const
{
    return number_text(bar.units, separator_);
}

} // namespace kelvadrin::map
