// The view's text, scrolling and painting; its input is in TextViewInput.cpp.
#include "TextView.h"

#include "TextViewAccessible.h"
#include "lines.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvadrin {
namespace {

constexpr int text_padding = 4; // between the margin and the text
constexpr int mark_stripe = 4; // the marks' stripe at the margin's edge

text::CharacterTable windows_1252_table()
{
    text::ByteCharacters lower{};
    for (std::size_t b = 0; b < lower.size(); ++b)
        lower[b] = QChar(text::windows_1252()[b]).toLower().unicode();
    return {text::windows_1252(), lower};
}

// The marks' colours, light enough for the text to stay readable on them.
QColor mark_colour(text::Mark kind)
{
    return kind == text::Mark::failing ? QColor(0xF4, 0xC7, 0xC3) : QColor(0xD6, 0xEF, 0xD0);
}

QColor stripe_colour(text::Mark kind)
{
    return kind == text::Mark::failing ? QColor(0xC6, 0x28, 0x28) : QColor(0x2E, 0x7D, 0x32);
}

int digits(std::size_t number)
{
    int count = 1;
    for (; number >= 10; number /= 10)
        ++count;
    return count;
}

} // namespace

TextView::TextView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , characters_(windows_1252_table())
{
    install_text_view_accessibility();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAcceptDrops(true);
    viewport()->setAutoFillBackground(false);
    viewport()->setBackgroundRole(QPalette::Base);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(std::max(font().pointSizeF(), 9.0));
    setFont(fixed);
    search_ = new QLineEdit(this);
    search_->setPlaceholderText(QStringLiteral("Suchen"));
    search_->setClearButtonEnabled(true);
    search_->hide();
    search_->installEventFilter(this);
    connect(search_, &QLineEdit::textEdited, this,
        [this](const QString& needle) { find(needle, text::Direction::forward); });
    update_geometry();
}

bool TextView::set_bytes(std::string_view bytes)
{
    return set_bytes_as(model_.assign(bytes));
}

bool TextView::take_bytes(std::string&& bytes)
{
    return set_bytes_as(model_.take(std::move(bytes)));
}

bool TextView::set_bytes_as(bool taken)
{
    if (!taken)
        return false;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    edited(true);
    return true;
}

bool TextView::set_text(const QString& text)
{
    const text::Encoded encoded = encode(text);
    return !encoded.unmappable && set_bytes(encoded.bytes);
}

void TextView::setPlainText(const QString& text)
{
    const text::Encoded encoded = encode(text);
    if (!encoded.unmappable)
        set_bytes(normalize_line_breaks(encoded.bytes));
}

text::Encoded TextView::encode(const QString& characters) const
{
    return characters_.encode(std::u16string_view(
        reinterpret_cast<const char16_t*>(characters.utf16()), static_cast<std::size_t>(characters.size())));
}

QString TextView::text() const
{
    return QString::fromStdU16String(characters_.decode(model_.bytes()));
}

void TextView::put_caret_on_line(std::size_t line)
{
    if (line >= model_.lines())
        return;
    model_.set_caret(model_.line_start(line));
    // A line out of view comes to a third of the way down, with what led to it above.
    const std::size_t first = first_visible_line();
    if (line < first || line >= first + visible_lines()) {
        const std::size_t above = visible_lines() / 3;
        verticalScrollBar()->setValue(static_cast<int>(line - std::min(line, above)));
    }
    moved();
}

void TextView::select_line(std::size_t line)
{
    model_.select_line(line);
    moved();
}

void TextView::set_marks(text::Mark kind, std::vector<std::size_t> lines)
{
    model_.set_marks(kind, std::move(lines));
    viewport()->update();
}

std::size_t TextView::first_visible_line() const
{
    return static_cast<std::size_t>(std::max(verticalScrollBar()->value(), 0));
}

std::size_t TextView::visible_lines() const
{
    return static_cast<std::size_t>(std::max(viewport()->height() / line_height_, 1));
}

void TextView::set_caret(std::size_t offset, bool extend)
{
    model_.set_caret(offset, extend);
    moved();
}

void TextView::select(text::Range range)
{
    model_.select(range);
    moved();
}

void TextView::edited(bool taken)
{
    if (!taken)
        return;
    preedit_.clear();
    update_geometry();
    ensure_caret_visible();
    restart_blink();
    viewport()->update();
    emit textChanged();
}

void TextView::moved()
{
    ensure_caret_visible();
    restart_blink();
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent event(this, static_cast<int>(model_.caret()));
        QAccessible::updateAccessibility(&event);
    }
}

int TextView::margin_width() const
{
    return static_cast<int>(std::ceil((std::max(digits(model_.lines()), 3) + 1) * char_width_)) + mark_stripe;
}

int TextView::text_left() const
{
    return margin_width() + text_padding - horizontalScrollBar()->value();
}

int TextView::x_of(std::size_t offset) const
{
    return text_left() + qRound(static_cast<qreal>(model_.column(offset)) * char_width_);
}

void TextView::update_geometry()
{
    const QFontMetrics metrics(font());
    line_height_ = std::max(metrics.lineSpacing(), 1);
    // Fractional, as the glyphs advance: rounded, the columns would drift from the text.
    char_width_ = std::max(QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0')), 1.0);
    ascent_ = metrics.ascent();
    if (measured_revision_ != model_.revision()) {
        longest_line_ = model_.longest_line();
        measured_revision_ = model_.revision();
    }
    const int rows = viewport()->height() / line_height_;
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0,
        static_cast<int>(model_.lines()
            - std::min<std::size_t>(model_.lines(), static_cast<std::size_t>(std::max(rows, 1)))));
    vertical->setPageStep(std::max(rows, 1));
    vertical->setSingleStep(1);
    const int text_width = viewport()->width() - margin_width() - text_padding;
    const auto widest
        = static_cast<long long>(std::ceil(static_cast<qreal>(longest_line_ + 1) * char_width_));
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, static_cast<int>(std::clamp<long long>(widest - text_width, 0, 1 << 30)));
    horizontal->setPageStep(std::max(text_width, 1));
    horizontal->setSingleStep(qRound(char_width_));
    if (search_->isVisible())
        search_->move(viewport()->x() + viewport()->width() - search_->width() - 2, viewport()->y() + 2);
}

void TextView::ensure_caret_visible()
{
    update_geometry();
    const std::size_t line = model_.line_of(model_.caret());
    const std::size_t first = first_visible_line();
    if (line < first)
        verticalScrollBar()->setValue(static_cast<int>(line));
    else if (line >= first + visible_lines())
        verticalScrollBar()->setValue(static_cast<int>(line - visible_lines() + 1));
    const int x = qRound(static_cast<qreal>(model_.column(model_.caret())) * char_width_);
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = viewport()->width() - margin_width() - text_padding - qRound(char_width_);
    if (x < horizontal->value())
        horizontal->setValue(std::max(x - width / 4, 0));
    else if (x > horizontal->value() + width)
        horizontal->setValue(x - width + width / 4);
}

void TextView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    update_geometry();
}

void TextView::scrollContentsBy(int, int)
{
    viewport()->update();
}

QRect TextView::character_rect(std::size_t offset) const
{
    const std::size_t line = model_.line_of(offset);
    const int y = (static_cast<int>(line) - static_cast<int>(first_visible_line())) * line_height_;
    const bool tab = offset < model_.size() && model_.bytes()[offset] == '\t';
    const int width = tab ? static_cast<int>(text::tab_width - model_.column(offset) % text::tab_width) : 1;
    return {x_of(offset), y, qRound(width * char_width_), line_height_};
}

QRect TextView::caret_rect() const
{
    const QRect box = character_rect(model_.caret());
    return {box.x(), box.y(), 2, line_height_};
}

std::size_t TextView::offset_at(QPoint point) const
{
    const long long row = point.y() < 0 ? -1 - (-point.y() - 1) / line_height_ : point.y() / line_height_;
    const long long line = std::clamp<long long>(
        static_cast<long long>(first_visible_line()) + row, 0, static_cast<long long>(model_.lines()) - 1);
    const int x = point.x() - text_left();
    const auto column = static_cast<std::size_t>(std::max(qRound(x / char_width_), 0));
    return model_.offset_at_column(static_cast<std::size_t>(line), column);
}

void TextView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const QRect area = event->rect();
    painter.fillRect(area, palette().base());
    const std::size_t first = first_visible_line();
    const std::size_t rows = visible_lines() + 1;
    for (std::size_t row = 0; row < rows && first + row < model_.lines(); ++row)
        paint_line(painter, first + row, static_cast<int>(row) * line_height_, area);
    if (hasFocus() && caret_shown_ && preedit_.isEmpty())
        painter.fillRect(caret_rect(), palette().text());
    if (!preedit_.isEmpty()) {
        const QRect at = caret_rect();
        const QRect box(
            at.x(), at.y(), qRound(static_cast<qreal>(preedit_.size()) * char_width_), line_height_);
        painter.fillRect(box, palette().base());
        painter.setPen(palette().text().color());
        painter.drawText(box.x(), box.y() + ascent_, preedit_);
        painter.drawLine(box.bottomLeft(), box.bottomRight());
    }
    paint_margin(painter, area);
}

void TextView::paint_line(QPainter& painter, std::size_t line, int y, const QRect& area) const
{
    const int left = margin_width();
    const QRect band(left, y, viewport()->width() - left, line_height_);
    if (!band.intersects(area))
        return;
    for (const text::Mark kind : {text::Mark::changed, text::Mark::failing}) {
        if (model_.marked(kind, line))
            painter.fillRect(band, mark_colour(kind));
    }
    // The bytes in view, a tab as blanks to the next stop.
    const std::string_view bytes = model_.line(line);
    const int scrolled = horizontalScrollBar()->value();
    const auto first_column = static_cast<std::size_t>(scrolled / char_width_);
    const std::size_t last_column = first_column + static_cast<std::size_t>(band.width() / char_width_) + 2;
    QString shown;
    std::size_t column = 0;
    std::size_t shown_from = 0;
    bool started = false;
    for (std::size_t i = 0; i < bytes.size() && column < last_column; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const std::size_t width = byte == '\t' ? text::tab_width - column % text::tab_width : 1;
        if (column + width > first_column) {
            if (!started) {
                started = true;
                shown_from = column;
            }
            if (byte == '\t')
                shown.append(QString(static_cast<qsizetype>(width), QLatin1Char(' ')));
            else
                shown.append(QChar(characters_.shown(byte)));
        }
        column += width;
    }
    const qreal x = text_left() + static_cast<qreal>(shown_from) * char_width_;
    painter.setClipRect(band);
    painter.setPen(palette().text().color());
    draw_cells(painter, x, y + ascent_, shown);
    // The selection's part of the line, the break as a blank after its end.
    const text::Range selected = model_.selection();
    const std::size_t start = model_.line_start(line);
    const std::size_t end = model_.line_end(line);
    const std::size_t next = line + 1 < model_.lines() ? model_.line_start(line + 1) : model_.size();
    const std::size_t selected_from = std::max(selected.begin, start);
    const std::size_t selected_to = std::min(selected.end, next);
    if (selected_from < selected_to) {
        const int from = x_of(std::min(selected_from, end));
        const int to = x_of(std::min(selected_to, end)) + (selected_to > end ? qRound(char_width_) : 0);
        const QRect highlight(from, y, to - from, line_height_);
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        painter.fillRect(highlight, palette().brush(group, QPalette::Highlight));
        painter.setClipRect(highlight.intersected(band));
        painter.setPen(palette().color(group, QPalette::HighlightedText));
        draw_cells(painter, x, y + ascent_, shown);
    }
    painter.setClipping(false);
}

// One character a column: runs of the font's own glyphs drawn at once, a
// character from another font alone in its column, so none shifts the rest.
void TextView::draw_cells(QPainter& painter, qreal x, int baseline, const QString& shown) const
{
    const QFontMetricsF metrics(font());
    qsizetype run = 0;
    for (qsizetype i = 0; i <= shown.size(); ++i) {
        if (i < shown.size() && metrics.inFont(shown[i]))
            continue;
        if (i > run)
            painter.drawText(
                QPointF(x + static_cast<qreal>(run) * char_width_, baseline), shown.mid(run, i - run));
        if (i < shown.size())
            painter.drawText(QPointF(x + static_cast<qreal>(i) * char_width_, baseline), QString(shown[i]));
        run = i + 1;
    }
}

void TextView::paint_margin(QPainter& painter, const QRect& area) const
{
    const int width = margin_width();
    if (area.left() >= width)
        return;
    painter.fillRect(QRect(0, 0, width, viewport()->height()), palette().window());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const std::size_t first = first_visible_line();
    const std::size_t rows = visible_lines() + 1;
    const std::size_t caret_line = model_.line_of(model_.caret());
    for (std::size_t row = 0; row < rows && first + row < model_.lines(); ++row) {
        const std::size_t line = first + row;
        const int y = static_cast<int>(row) * line_height_;
        for (const text::Mark kind : {text::Mark::changed, text::Mark::failing}) {
            if (model_.marked(kind, line))
                painter.fillRect(
                    QRect(width - mark_stripe, y, mark_stripe, line_height_), stripe_colour(kind));
        }
        if (line == caret_line)
            painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(0, y, width - mark_stripe - qRound(char_width_ / 2), line_height_),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(line + 1));
        if (line == caret_line)
            painter.setPen(palette().color(QPalette::PlaceholderText));
    }
}

void TextView::restart_blink()
{
    caret_shown_ = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
}

} // namespace kelvadrin
