/*
 * Shows the map model on a canvas with two status labels and a list of layers, and feeds mouse,
 * wheel and keys back into the model. The model holds the state; a setter or event handler alters
 * it and then calls changed(), which refreshes the labels and schedules a paint. The canvas keeps
 * its last drawn frame with the viewport it was made for, so that panning can shift that picture
 * instead of drawing anew. Finished drags and double-clicks leave as signals of the window.
 */
#include "MapWindow.h"

#include "AnsiText.h"
#include "map_frame.h"
#include "map_texts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <optional>
#include <utility>
#include <vector>

namespace kelvadrin {

namespace {

constexpr QRgb background = map::colours::background;
constexpr QColor area_colour{224, 128, 0};
// Pixels the area's rectangle may reach beyond the canvas: its border there is out of sight.
constexpr double area_slack = 4;

// Buttons the map has no use for give nullopt, and the handlers then leave the model alone.
std::optional<map::MouseButton> button_of(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return map::MouseButton::left;
    case Qt::RightButton:
        return map::MouseButton::right;
    case Qt::MiddleButton:
        return map::MouseButton::middle;
    default:
        return std::nullopt;
    }
}

map::ScreenPoint screen_point(QPointF at)
{
    return {at.x(), at.y()};
}

} // namespace

// Draws the model's picture into an image, then the image: the dots and
// lines set straight into its pixels, the area and texts with a painter.
class MapCanvas : public QWidget {
public:
    explicit MapCanvas(MapWindow& window)
        : QWidget(&window)
        , window_(window)
    {
        setMouseTracking(true); // the status line follows the pointer
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(200, 150);
        settle_.setSingleShot(true);
        settle_.setInterval(settle_time);
        // Fires once no shifted paint has come for settle_time, and asks for a full frame even if
        // the button is still held.
        connect(&settle_, &QTimer::timeout, this, [this] {
            whole_frame_ = true;
            update();
        });
    }

protected:
    // While the map is dragged, the last frame moves with it and a new one
    // is drawn once the pointer rests or lets go: a frame of many points
    // costs more than a move of the mouse leaves time for.
    void paintEvent(QPaintEvent*) override
    {
        const map::MapModel& m = window_.model_;
        std::optional<map::ScreenPoint> offset;
        // The exchange stands first so that the request is used up by this paint whatever the
        // other conditions say. Placed after them, it could survive a skipped test and force a
        // full frame in a later drag.
        if (!std::exchange(whole_frame_, false) && drawn_ && m.panning())
            offset = m.viewport().offset_from(drawn_viewport_);
        QPainter painter(this);
        // drawn_viewport_ stays as it was here, so the offset is measured from the frame's own
        // view each time and does not add up: after moves of 10 and 5 pixels to the right the
        // frame is drawn 15 to the right. The strip it uncovers shows plain background until the
        // next full frame.
        if (offset) {
            painter.fillRect(rect(), QColor::fromRgb(background));
            painter.drawImage(QPointF(offset->x, offset->y), frame_);
            // Starting a running timer begins its 100 milliseconds again, so the full frame waits
            // for a pause in the movement.
            settle_.start();
            return;
        }
        draw_frame();
        drawn_viewport_ = m.viewport();
        drawn_ = true;
        painter.drawImage(0, 0, frame_);
    }

    void resizeEvent(QResizeEvent*) override
    {
        // The model needs the canvas size to map between screen and world, so it learns of it
        // before the repaint.
        model().resize(width(), height());
        window_.changed();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (const std::optional<map::MouseButton> button = button_of(event->button()))
            model().press(*button, screen_point(event->position()));
        window_.changed();
    }

    // Shift turns the handle in steps of 15 degrees.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        model().move_to(screen_point(event->position()), event->modifiers().testFlag(Qt::ShiftModifier));
        window_.changed();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        map::MapModel::DragEnd end;
        if (const std::optional<map::MouseButton> button = button_of(event->button()))
            end = model().finish_drag(
                *button, screen_point(event->position()), event->modifiers().testFlag(Qt::ShiftModifier));
        // The window is refreshed before the signals go out, so a slot that calls back into it
        // finds the drag already ended. For a button the model does not know, `end` stays empty
        // and nothing is emitted.
        window_.changed();
        if (end.corners)
            emit window_.area_drawn(*end.corners);
        if (end.angle)
            emit window_.angle_dragged(*end.angle);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const std::optional<map::MapModel::ObjectPick> pick
            = model().object_at(screen_point(event->position()));
        if (!pick)
            return;
        // A pick without a layer, or in the chosen one, concerns the script already in the box, so
        // its line is enough. Any other layer must be named along with the line.
        if (pick->layer && pick->layer != model().layers().chosen())
            emit window_.script_chosen(*pick->layer, pick->line);
        else
            emit window_.line_chosen(pick->line);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        // Qt counts 120 for one notch of a usual wheel: 240 passes 2.0, and a finer device sending
        // 30 passes 0.25.
        model().wheel(screen_point(event->position()), event->angleDelta().y() / 120.0);
        window_.changed();
    }

private:
    map::MapModel& model() { return window_.model_; }

    map::PixelBuffer pixels()
    {
        // The last value is the row stride in pixels, from bytes at 4 per pixel: 2560 bytes make
        // 640. The pointer is good only until frame_ is replaced, so the buffer is made afresh for
        // each plot call.
        return {reinterpret_cast<std::uint32_t*>(frame_.bits()), frame_.width(), frame_.height(),
            frame_.bytesPerLine() / 4};
    }

    void draw_frame()
    {
        if (frame_.size() != size())
            frame_ = QImage(size(), QImage::Format_RGB32);
        // A new QImage has undefined pixels and a reused one still holds the last picture, so both
        // are cleared first.
        frame_.fill(background);
        const map::MapModel& m = window_.model_;
        map::plot_layers(pixels(), m.layers(), m.viewport(), m.area(), merger_);
        // The chosen script is plotted after the layers, and only while its own layer is not
        // hidden.
        if (m.layers().chosen_shown())
            map::plot_points(pixels(), m, merger_);
        draw_area_and_scale();
    }

    void draw_area_and_scale()
    {
        const map::MapModel& m = window_.model_;
        // Opened after the direct pixel writes and closed on return, before paintEvent draws
        // frame_ on the widget.
        QPainter painter(&frame_);
        if (const std::optional<map::Area>& area = m.area()) {
            const map::ScreenRect on_screen = m.viewport().to_screen(map::bounds_of(*area), area_slack);
            const QRectF rect(
                QPointF(on_screen.left, on_screen.top), QPointF(on_screen.right, on_screen.bottom));
            // Dashed while a drag is under way, solid once the area stands.
            painter.setPen(QPen(area_colour, 1.5, m.dragging() ? Qt::DashLine : Qt::SolidLine));
            // An alpha of 28 out of 255 tints the area by about a ninth, so the points below it
            // stay readable.
            painter.setBrush(QColor(area_colour.red(), area_colour.green(), area_colour.blue(), 28));
            painter.drawRect(rect);
        }
        // The bar is asked for with a quarter of the canvas width, 160 for 640 pixels; its real
        // length comes back in bar.pixels, which places the right end mark and the text.
        const map::ScaleBar bar = m.scale_bar(width() / 4.0);
        const QPointF left(12, height() - 14);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(left, left + QPointF(bar.pixels, 0));
        painter.drawLine(left + QPointF(0, -4), left + QPointF(0, 4));
        painter.drawLine(left + QPointF(bar.pixels, -4), left + QPointF(bar.pixels, 4));
        painter.drawText(left + QPointF(bar.pixels + 6, 4), from_ansi(m.scale_text(bar)));
    }

    static constexpr int settle_time = 100; // milliseconds

    MapWindow& window_;
    QImage frame_;
    map::Viewport drawn_viewport_; // the view frame_ was drawn for
    // False until the first full frame, as there is no picture to shift before that.
    bool drawn_ = false;
    bool whole_frame_ = false; // the next paint draws a frame, panning or not
    QTimer settle_;
    map::PixelMerger merger_;
};

// The canvas receives a window still under construction, so its constructor may do no more than
// keep the reference. The child widgets belong to this window through Qt's parenting, and the
// layouts below only arrange them.
MapWindow::MapWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , canvas_(new MapCanvas(*this))
    , status_(new QLabel(this))
    , inside_(new QLabel(this))
    , show_all_(new QPushButton(from_utf8(map::show_all_caption), this))
    , layer_list_(new QListWidget(this))
{
    setWindowTitle(from_utf8(map::map_window_title));
    auto* below = new QHBoxLayout;
    below->addWidget(status_, 1);
    below->addWidget(inside_);
    below->addWidget(show_all_);
    auto* layout = new QVBoxLayout(this);
    auto* beside = new QHBoxLayout;
    beside->addWidget(canvas_, 1);
    beside->addWidget(layer_list_);
    layer_list_->setMaximumWidth(240);
    // A script's path keeps its end, where scripts of one level differ.
    layer_list_->setTextElideMode(Qt::ElideLeft);
    layer_list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layer_list_->hide();
    connect(layer_list_, &QListWidget::itemChanged, this, &MapWindow::layer_ticked);
    layout->addLayout(beside, 1);
    layout->addLayout(below);
    status_->setMinimumWidth(1); // a long name must not widen the window
    connect(show_all_, &QPushButton::clicked, this, &MapWindow::show_all);
    resize(640, 520);
}

QWidget* MapWindow::canvas() const noexcept
{
    return canvas_;
}

void MapWindow::set_script(std::string_view text)
{
    model_.set_script(text);
    changed();
}

void MapWindow::set_shifted(std::string_view text)
{
    model_.set_shifted(text);
    changed();
}

void MapWindow::set_decimal_separator(char separator)
{
    model_.set_decimal_separator(separator);
}

void MapWindow::set_corners(const CornerTexts& corners)
{
    model_.set_corners(corners);
    changed();
}

void MapWindow::clear_area()
{
    model_.clear_area();
    changed();
}

void MapWindow::set_turn(const std::optional<TurnTexts>& turn)
{
    model_.set_turn(turn);
    changed();
}

void MapWindow::set_offsets(const std::optional<OffsetTexts>& offsets)
{
    model_.set_offsets(offsets);
    changed();
}

void MapWindow::show_all()
{
    model_.show_all();
    changed();
}

void MapWindow::set_layers(std::vector<map::Layer> layers, std::optional<std::size_t> chosen)
{
    model_.set_layers(std::move(layers), chosen);
    // Filling the rows sets their ticks, and each would otherwise reach layer_ticked and change
    // the model while it is being shown.
    const QSignalBlocker quiet(layer_list_);
    // Read back from the model because `layers` has been moved from; this also brings each layer's
    // hidden state as the model has it.
    const auto shown = model_.layers().layers();
    // Rows are reused while their number is unchanged, so the list is not torn down at each
    // update.
    if (static_cast<std::size_t>(layer_list_->count()) != shown.size()) {
        layer_list_->clear();
        for (std::size_t i = 0; i < shown.size(); ++i)
            layer_list_->addItem(new QListWidgetItem);
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        QListWidgetItem* item = layer_list_->item(static_cast<int>(i));
        item->setText(QString::fromStdString(shown[i].name));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(shown[i].hidden ? Qt::Unchecked : Qt::Checked);
        QFont font = item->font();
        // An empty `chosen` equals no index, so then no row is bold.
        font.setBold(chosen == i);
        item->setFont(font);
    }
    layer_list_->setHidden(shown.empty());
    changed();
}

// A layer unticked is hidden on the map; the level's ticks are the form's.
void MapWindow::layer_ticked(QListWidgetItem* item)
{
    // The list's row serves as the layer's index, which holds because set_layers fills the rows in
    // the model's order.
    model_.hide_layer(static_cast<std::size_t>(layer_list_->row(item)), item->checkState() != Qt::Checked);
    changed();
}

void MapWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape is used up only if it cancelled a drag; otherwise it goes on to QWidget like any
    // other key not handled here.
    if (event->key() == Qt::Key_Escape && model_.cancel_drag()) {
        changed();
    } else if (event->key() == Qt::Key_Home) {
        show_all();
    } else {
        QWidget::keyPressEvent(event);
    }
}

// To be called after a change of the model that shows. update() only schedules the paint, so
// several changes in a row can end in a single one.
void MapWindow::changed()
{
    status_->setText(from_ansi(model_.status_text()));
    inside_->setText(from_ansi(model_.inside_text()));
    canvas_->update();
}

} // namespace kelvadrin
