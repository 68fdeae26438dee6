#include "MapWindow.h"

#include "AnsiText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <optional>
#include <vector>

namespace kelvadrin {

namespace {

constexpr QRgb background = 0xFFFAFAF5;
constexpr QRgb object_colour = 0xFF303840;
constexpr QRgb inside_colour = 0xFFE08000;
constexpr QRgb sound_colour = 0xFF2070C0;
constexpr QRgb moved_colour = 0xFFC02020;
constexpr QColor outline_colour{40, 140, 60};
constexpr QColor move_line_colour{220, 120, 120};
constexpr QColor area_colour{224, 128, 0};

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

QPointF qt_point(map::ScreenPoint at)
{
    return {at.x, at.y};
}

QPoint qt_pixel(map::Pixel p)
{
    return {p.x, p.y};
}

} // namespace

// Draws the model's picture into an image, then the image: the dots set
// straight into its pixels, lines and texts with a painter.
class MapCanvas : public QWidget {
public:
    explicit MapCanvas(MapWindow& window)
        : QWidget(&window)
        , window_(window)
    {
        setMouseTracking(true); // the status line follows the pointer
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(200, 150);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        draw_frame();
        QPainter(this).drawImage(0, 0, frame_);
    }

    void resizeEvent(QResizeEvent*) override
    {
        model().resize(width(), height());
        window_.changed();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (const std::optional<map::MouseButton> button = button_of(event->button()))
            model().press(*button, screen_point(event->position()));
        window_.changed();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        model().move_to(screen_point(event->position()));
        window_.changed();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        std::optional<map::CornerTexts> corners;
        if (const std::optional<map::MouseButton> button = button_of(event->button()))
            corners = model().release(*button, screen_point(event->position()));
        window_.changed();
        if (corners)
            emit window_.areaDrawn(*corners);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        if (const std::optional<std::size_t> line = model().object_line_at(screen_point(event->position())))
            emit window_.lineChosen(*line);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        model().wheel(screen_point(event->position()), event->angleDelta().y() / 120.0);
        window_.changed();
    }

private:
    map::MapModel& model() { return window_.model_; }

    map::PixelBuffer pixels()
    {
        return {reinterpret_cast<std::uint32_t*>(frame_.bits()), frame_.width(), frame_.height(),
            frame_.bytesPerLine() / 4};
    }

    void draw_frame()
    {
        if (frame_.size() != size())
            frame_ = QImage(size(), QImage::Format_RGB32);
        frame_.fill(background);
        const map::MapModel& m = window_.model_;
        const map::MapView& view = m.view();
        map::plot_dots(pixels(), merger_.pixels(m.points().objects, view), object_colour, 4);
        map::plot_dots(pixels(), merger_.pixels(m.points().sounds, view), sound_colour, 7);
        map::plot_dots(pixels(), merger_.pixels(m.points().sounds, view), background, 3);
        draw_outline_and_move_lines();
        map::plot_dots(pixels(), merger_.destinations(m.moves(), view), moved_colour, 4);
        if (const std::optional<map::Area>& area = m.area()) {
            const auto inside = [&area](const map::MapPoint& p) { return area->contains(p); };
            map::plot_dots(pixels(), merger_.pixels(m.points().objects, view, inside), inside_colour, 6);
        }
        draw_area_and_scale();
    }

    void draw_outline_and_move_lines()
    {
        const map::MapModel& m = window_.model_;
        QPainter painter(&frame_);
        painter.setPen(QPen(move_line_colour, 1));
        const std::vector<map::PixelLine>& lines = merger_.lines(m.moves(), m.view());
        std::vector<QLine> qt_lines;
        qt_lines.reserve(lines.size());
        for (const map::PixelLine& line : lines)
            qt_lines.emplace_back(qt_pixel(line.from), qt_pixel(line.to));
        painter.drawLines(qt_lines.data(), static_cast<int>(qt_lines.size()));
        QPolygonF outline;
        for (const map::MapPoint& p : m.points().outline)
            outline << qt_point(m.view().to_screen({static_cast<double>(p.x), static_cast<double>(p.z)}));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(outline_colour, 2));
        painter.drawPolygon(outline);
    }

    void draw_area_and_scale()
    {
        const map::MapModel& m = window_.model_;
        QPainter painter(&frame_);
        if (const std::optional<map::Area>& area = m.area()) {
            const map::Bounds b = area->bounds();
            const QRectF rect(qt_point(m.view().to_screen({b.min_x, b.max_z})),
                qt_point(m.view().to_screen({b.max_x, b.min_z})));
            painter.setPen(QPen(area_colour, 1.5, m.dragging() ? Qt::DashLine : Qt::SolidLine));
            painter.setBrush(QColor(area_colour.red(), area_colour.green(), area_colour.blue(), 28));
            painter.drawRect(rect);
        }
        const map::ScaleBar bar = m.scale_bar(width() / 4.0);
        const QPointF left(12, height() - 14);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(left, left + QPointF(bar.pixels, 0));
        painter.drawLine(left + QPointF(0, -4), left + QPointF(0, 4));
        painter.drawLine(left + QPointF(bar.pixels, -4), left + QPointF(bar.pixels, 4));
        painter.drawText(left + QPointF(bar.pixels + 6, 4), from_ansi(m.scale_text(bar)));
    }

    MapWindow& window_;
    QImage frame_;
    map::PixelMerger merger_;
};

MapWindow::MapWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , canvas_(new MapCanvas(*this))
    , status_(new QLabel(this))
    , inside_(new QLabel(this))
    , show_all_(new QPushButton(QStringLiteral("Alles zeigen"), this))
{
    setWindowTitle(QStringLiteral("Karte"));
    auto* below = new QHBoxLayout;
    below->addWidget(status_, 1);
    below->addWidget(inside_);
    below->addWidget(show_all_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(canvas_, 1);
    layout->addLayout(below);
    status_->setMinimumWidth(1); // a long name must not widen the window
    connect(show_all_, &QPushButton::clicked, this, [this] {
        model_.show_all();
        changed();
    });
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
    model_.set_separator(separator);
}

void MapWindow::set_corners(const map::CornerTexts& corners)
{
    model_.set_corners(corners);
    changed();
}

void MapWindow::clear_area()
{
    model_.clear_area();
    changed();
}

void MapWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && model_.cancel_drag()) {
        changed();
    } else if (event->key() == Qt::Key_Home) {
        model_.show_all();
        changed();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void MapWindow::changed()
{
    status_->setText(from_ansi(model_.status_text()));
    inside_->setText(from_ansi(model_.inside_text()));
    canvas_->update();
}

} // namespace kelvadrin
