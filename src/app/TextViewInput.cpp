// The view's input: keys, input methods, the mouse, the clipboard, searching,
// the context menu and dropped files.
#include "TextView.h"

#include "AnsiText.h"
#include "BoxMenu.h"
#include "lines.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>

#include <algorithm>
#include <iterator>

namespace kelvadrin {
namespace {

// A row ties a standard key to a motion of the model; extend keeps the anchor in place so that the
// selection grows. event() and handle_key() both walk the table, so a new row is claimed from the
// shortcuts and acted on without further code.
struct KeyMotion {
    QKeySequence::StandardKey key;
    text::Motion motion;
    bool extend;
};

// The platform's keys for moving the caret, with Shift for selecting.
constexpr KeyMotion key_motions[] = {
    {QKeySequence::MoveToNextChar, text::Motion::character_right, false},
    {QKeySequence::MoveToPreviousChar, text::Motion::character_left, false},
    {QKeySequence::MoveToNextWord, text::Motion::word_right, false},
    {QKeySequence::MoveToPreviousWord, text::Motion::word_left, false},
    {QKeySequence::MoveToStartOfLine, text::Motion::line_start, false},
    {QKeySequence::MoveToEndOfLine, text::Motion::line_end, false},
    {QKeySequence::MoveToNextLine, text::Motion::line_down, false},
    {QKeySequence::MoveToPreviousLine, text::Motion::line_up, false},
    {QKeySequence::MoveToNextPage, text::Motion::page_down, false},
    {QKeySequence::MoveToPreviousPage, text::Motion::page_up, false},
    {QKeySequence::MoveToStartOfDocument, text::Motion::text_start, false},
    {QKeySequence::MoveToEndOfDocument, text::Motion::text_end, false},
    {QKeySequence::SelectNextChar, text::Motion::character_right, true},
    {QKeySequence::SelectPreviousChar, text::Motion::character_left, true},
    {QKeySequence::SelectNextWord, text::Motion::word_right, true},
    {QKeySequence::SelectPreviousWord, text::Motion::word_left, true},
    {QKeySequence::SelectStartOfLine, text::Motion::line_start, true},
    {QKeySequence::SelectEndOfLine, text::Motion::line_end, true},
    {QKeySequence::SelectNextLine, text::Motion::line_down, true},
    {QKeySequence::SelectPreviousLine, text::Motion::line_up, true},
    {QKeySequence::SelectNextPage, text::Motion::page_down, true},
    {QKeySequence::SelectPreviousPage, text::Motion::page_up, true},
    {QKeySequence::SelectStartOfDocument, text::Motion::text_start, true},
    {QKeySequence::SelectEndOfDocument, text::Motion::text_end, true},
};

// A row for a key that runs a whole command of the view. The lambdas capture nothing, so they fit
// a plain function pointer and get the view as their argument. This table too serves both event()
// and handle_key().
struct KeyAction {
    QKeySequence::StandardKey key;
    void (*act)(TextView&);
};

const KeyAction key_actions[] = {
    {QKeySequence::Undo, [](TextView& view) { view.undo(); }},
    {QKeySequence::Redo, [](TextView& view) { view.redo(); }},
    {QKeySequence::Cut, [](TextView& view) { view.cut(); }},
    {QKeySequence::Copy, [](TextView& view) { view.copy(); }},
    {QKeySequence::Paste, [](TextView& view) { view.paste(); }},
    {QKeySequence::SelectAll, [](TextView& view) { view.select_all(); }},
    {QKeySequence::Find, [](TextView& view) { view.show_search(); }},
    {QKeySequence::FindNext,
        [](TextView& view) { view.find(view.search_field()->text(), text::Direction::forward); }},
    {QKeySequence::FindPrevious,
        [](TextView& view) { view.find(view.search_field()->text(), text::Direction::backward); }},
};

// Text a key types: printable characters, no control ones (Ctrl+letter,
// Tab, Escape), which Qt also reports as text.
bool typed_text(const QKeyEvent& event)
{
    const QString typed = event.text();
    // The test for empty text is needed because all_of holds for an empty range, which would make
    // an arrow key count as typing. Halves of a surrogate pair lie above 0x7F and pass.
    return !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() != 0x7F;
    });
}

// The keys the context menu shows beside a command.
QKeySequence::StandardKey standard_keys(text::BoxCommand command)
{
    // There is no default, so a compiler can warn of a command without a case; find leaves by
    // break, which gives every path a return value.
    switch (command) {
    case text::BoxCommand::undo:
        return QKeySequence::Undo;
    case text::BoxCommand::redo:
        return QKeySequence::Redo;
    case text::BoxCommand::cut:
        return QKeySequence::Cut;
    case text::BoxCommand::copy:
        return QKeySequence::Copy;
    case text::BoxCommand::paste:
        return QKeySequence::Paste;
    case text::BoxCommand::erase:
        return QKeySequence::Delete;
    case text::BoxCommand::select_all:
        return QKeySequence::SelectAll;
    case text::BoxCommand::find:
        break;
    }
    return QKeySequence::Find;
}

// Looks at the first URL alone and gives nothing for a remote one. The drag and drop handlers
// share it, so what is accepted while dragging is also what can be dropped.
std::optional<QString> dropped_file(const QMimeData* data)
{
    if (data == nullptr || data->urls().isEmpty() || !data->urls().constFirst().isLocalFile())
        return std::nullopt;
    return data->urls().constFirst().toLocalFile();
}

} // namespace

bool TextView::event(QEvent* event)
{
    // The form's shortcuts do not take the keys a text box uses.
    if (event->type() == QEvent::ShortcutOverride) {
        // Qt sends this event before it tries shortcuts. Accepting it makes the key arrive as an
        // ordinary press, which ends in handle_key(); a plain "a" is claimed by its text, a copy
        // key by its row in key_actions.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ours = typed_text(*key)
            || std::any_of(std::begin(key_motions), std::end(key_motions),
                [key](const KeyMotion& m) { return key->matches(m.key); })
            || std::any_of(std::begin(key_actions), std::end(key_actions),
                [key](const KeyAction& a) { return key->matches(a.key); })
            || key->matches(QKeySequence::Delete) || key->matches(QKeySequence::DeleteStartOfWord)
            || key->matches(QKeySequence::DeleteEndOfWord);
        if (ours) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TextView::keyPressEvent(QKeyEvent* event)
{
    if (handle_key(event))
        event->accept();
    else
        QAbstractScrollArea::keyPressEvent(event);
}

// The first test that matches wins, and typed text comes last. True means the key is used up even
// if the text did not change, as with Backspace at the very start; false passes the key on to the
// base class.
bool TextView::handle_key(QKeyEvent* event)
{
    for (const KeyMotion& m : key_motions) {
        if (event->matches(m.key)) {
            // A page is the visible lines less one, so a line of the old page stays in sight: 20
            // lines give 19. With 1 or 0 visible the step is 1, which also keeps the unsigned
            // subtraction from wrapping.
            model_.move(m.motion, m.extend, visible_lines() > 1 ? visible_lines() - 1 : 1);
            moved();
            return true;
        }
    }
    for (const KeyAction& a : key_actions) {
        if (event->matches(a.key)) {
            a.act(*this);
            return true;
        }
    }
    // Ctrl+Y redoes on every system, as users of Windows expect.
    if (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier) {
        redo();
        return true;
    }
    // Both kinds of break enter the text as the same bytes and go straight to the model, as they
    // need no encoding.
    if (event->matches(QKeySequence::InsertParagraphSeparator)
        || event->matches(QKeySequence::InsertLineSeparator)) {
        edited(model_.insert(crlf, text::EditKind::typing));
        return true;
    }
    // The mask lets Backspace through with Shift, Ctrl or neither; with Alt or another modifier it
    // falls to the later tests. Ctrl makes the same call as DeleteStartOfWord below.
    if (event->key() == Qt::Key_Backspace
        && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::ControlModifier))) {
        edited(model_.erase_back(event->modifiers() & Qt::ControlModifier));
        return true;
    }
    if (event->matches(QKeySequence::Delete)) {
        edited(model_.erase_forward());
        return true;
    }
    if (event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteEndOfWord)) {
        edited(event->matches(QKeySequence::DeleteStartOfWord) ? model_.erase_back(true)
                                                               : model_.erase_forward(true));
        return true;
    }
    // Windows reports AltGr as Ctrl and Alt together, so Ctrl alone bars typing but Ctrl with Alt
    // does not. Without the exception, characters such as @ on a German keyboard could not be
    // typed.
    if (typed_text(*event)
        && !(event->modifiers() & Qt::ControlModifier && !(event->modifiers() & Qt::AltModifier))) {
        insert_typed(event->text(), text::EditKind::typing);
        return true;
    }
    return false;
}

// The common way in for keys, input methods, paste and insert(). It takes all or nothing: one
// character the encoding lacks refuses the whole input, and unmappable reports it with the caret's
// line. The result tells whether the model took the text.
bool TextView::insert_typed(const QString& typed, text::EditKind kind)
{
    const text::Encoded encoded = encode(typed);
    if (encoded.unmappable) {
        emit unmappable(model_.line_of(model_.caret()), encoded.unmappable->character);
        return false;
    }
    // Pasted line breaks of any kind become CR LF, as a loaded file's do; a
    // NUL ends the text, as it ends a loaded file.
    std::string_view bytes = encoded.bytes;
    // Without a NUL, find gives npos and substr keeps everything; "ab", NUL, "cd" leaves "ab". The
    // view points into encoded, which must outlive it.
    bytes = bytes.substr(0, bytes.find('\0'));
    const bool taken = model_.insert(
        kind == text::EditKind::typing ? std::string(bytes) : normalize_line_breaks(bytes), kind);
    edited(taken);
    return taken;
}

void TextView::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty())
        insert_typed(event->commitString(), text::EditKind::typing);
    // The unfinished composition stays out of the model, so it is neither saved nor undone. An
    // empty string here ends it, and the repaint clears it from view.
    preedit_ = event->preeditString();
    viewport()->update();
    event->accept();
}

// The surrounding text is the caret's line alone, so the cursor and anchor positions count from
// that line's start. The three answers must keep to the same line, or the input method would look
// in the wrong place.
QVariant TextView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const std::size_t line = model_.line_of(model_.caret());
    const std::size_t start = model_.line_start(line);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        // The caret is measured within the viewport, but Qt asks in the coordinates of the whole
        // widget.
        return caret_rect().translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImSurroundingText:
        return QString::fromStdU16String(characters_.decode(model_.line(line)));
    case Qt::ImCursorPosition:
        return static_cast<int>(model_.caret() - start);
    case Qt::ImAnchorPosition:
        // The anchor may lie on another line and is pulled to the nearer end of this one: on a
        // line from 100 to 120, an anchor at 40 answers 0 and one at 300 answers 20.
        return static_cast<int>(std::clamp(model_.anchor(), start, model_.line_end(line)) - start);
    case Qt::ImCurrentSelection:
        return QString::fromStdU16String(characters_.decode(model_.selected()));
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine | Qt::ImhNoPredictiveText);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// Qt reports the third click of a triple one as a plain press, so it is recognised here by the
// time since the double click and the distance from it. The press also fixes whether the drag that
// follows selects characters or whole lines.
void TextView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const std::size_t offset = offset_at(at);
    // A third click soon after a double click selects the line.
    const bool triple = since_double_click_.isValid()
        && since_double_click_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval()
        && (at - last_mouse_).manhattanLength() < QGuiApplication::styleHints()->startDragDistance();
    // Cleared on every left press, so a fourth quick click starts afresh instead of selecting the
    // line again.
    since_double_click_.invalidate();
    last_mouse_ = at;
    selecting_ = true;
    selecting_lines_ = triple || at.x() < margin_width();
    if (selecting_lines_) {
        // Kept as the fixed end for mouseMoveEvent(), which selects from this line to the one
        // under the pointer.
        first_selected_line_ = model_.line_of(offset);
        select_line(first_selected_line_);
    } else {
        set_caret(offset, extend);
    }
}

void TextView::mouseMoveEvent(QMouseEvent* event)
{
    // A double click does not set selecting_, so moving the mouse during its second press leaves
    // the selected word alone.
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    last_mouse_ = event->position().toPoint();
    const std::size_t offset = offset_at(last_mouse_);
    if (selecting_lines_) {
        const std::size_t line = model_.line_of(offset);
        const std::size_t from = std::min(line, first_selected_line_);
        const std::size_t to = std::max(line, first_selected_line_);
        // The selection takes in the last line's break by ending at the next line's start; the
        // last line of the text has none and ends with the text.
        const std::size_t end = to + 1 < model_.lines() ? model_.line_start(to + 1) : model_.size();
        select(line < first_selected_line_ ? text::Range{end, model_.line_start(from)}
                                           : text::Range{model_.line_start(from), end});
    } else {
        set_caret(offset, true);
    }
    // Beyond the edge, the text scrolls on while the button is held.
    if (viewport()->rect().contains(last_mouse_))
        drag_scroll_.stop();
    else if (!drag_scroll_.isActive())
        drag_scroll_.start(50, this);
}

void TextView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        selecting_ = false;
        drag_scroll_.stop();
        // On systems with a separate mouse selection, such as X11, selected text goes there for
        // pasting with the middle button; the ordinary clipboard is untouched.
        if (!model_.selected().empty() && QApplication::clipboard()->supportsSelection())
            QApplication::clipboard()->setText(
                QString::fromStdU16String(characters_.decode(model_.selected())), QClipboard::Selection);
    }
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    last_mouse_ = event->position().toPoint();
    // Started before the margin test, so that a third click in the margin is timed as well. There
    // the line chosen by the first click stays selected.
    since_double_click_.start();
    if (last_mouse_.x() < margin_width())
        return;
    model_.select_word(offset_at(last_mouse_));
    moved();
}

void TextView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == blink_.timerId()) {
        caret_shown_ = !caret_shown_;
        viewport()->update(caret_rect());
    } else if (event->timerId() == drag_scroll_.timerId()) {
        // Each tick scrolls one line while the pointer rests outside. The offset is read after the
        // scroll, because other text now lies under the same point.
        QScrollBar* vertical = verticalScrollBar();
        if (last_mouse_.y() < 0)
            vertical->setValue(vertical->value() - 1);
        else if (last_mouse_.y() >= viewport()->height())
            vertical->setValue(vertical->value() + 1);
        const std::size_t offset = offset_at(last_mouse_);
        // When whole lines are selected, setting the caret would cut the selection to part of a
        // line; the next mouse move extends it instead.
        if (!selecting_lines_)
            set_caret(offset, true);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void TextView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    restart_blink();
    viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // A view without focus has no blinking caret to time; focusInEvent() starts the timer again.
    blink_.stop();
    viewport()->update();
}

void TextView::undo()
{
    edited(model_.undo());
}

void TextView::redo()
{
    edited(model_.redo());
}

void TextView::copy() const
{
    // An empty selection leaves the clipboard as it was.
    if (!model_.selected().empty())
        QApplication::clipboard()->setText(QString::fromStdU16String(characters_.decode(model_.selected())));
}

void TextView::cut()
{
    if (model_.selected().empty())
        return;
    // Must come before the erasing, since it reads the selection.
    copy();
    erase_selection();
}

void TextView::erase_selection()
{
    if (!model_.selected().empty())
        edited(model_.replace(model_.selection(), {}));
}

void TextView::paste()
{
    const QString pasted = QApplication::clipboard()->text();
    // The kind other makes insert_typed() normalise line breaks, which typing skips.
    if (!pasted.isEmpty())
        insert_typed(pasted, text::EditKind::other);
}

bool TextView::insert(const QString& characters)
{
    return insert_typed(characters, text::EditKind::other);
}

void TextView::select_all()
{
    model_.select_all();
    moved();
}

void TextView::show_search()
{
    // Half the viewport or 24 average characters, whichever is less: 300 pixels with 8-pixel
    // characters give 150, not 192.
    search_->resize(std::min(viewport()->width() / 2, 24 * fontMetrics().averageCharWidth()),
        search_->sizeHint().height());
    search_->show();
    update_geometry();
    // A selection across lines does not fit a one-line field, so the last needle stays. Either way
    // the field's text ends up selected, and typing replaces it.
    if (!model_.selected().empty() && model_.selected().find("\r\n") == std::string_view::npos)
        search_->setText(QString::fromStdU16String(characters_.decode(model_.selected())));
    search_->selectAll();
    search_->setFocus();
}

// From the selection on: forward from its start, so that typing a longer
// needle keeps the place found, and again after it once the field asks for the next.
bool TextView::find(const QString& needle, text::Direction direction)
{
    const text::Encoded encoded = encode(needle);
    std::optional<text::Range> found;
    if (!encoded.unmappable && !encoded.bytes.empty()) {
        const text::Range selected = model_.selection();
        const auto& fold = characters_.folded();
        const std::string_view selected_bytes = model_.selected();
        // The form of equal with four iterators also compares lengths, so a needle that merely
        // begins the selection does not match. The casts matter because char may be signed and
        // would index the table below zero.
        const bool found_already = std::equal(encoded.bytes.begin(), encoded.bytes.end(),
            selected_bytes.begin(), selected_bytes.end(), [&fold](char a, char b) {
                return fold[static_cast<unsigned char>(a)] == fold[static_cast<unsigned char>(b)];
            });
        // With "abc" selected at 0 to 3 in "abcabc", the same needle searches from 3 and finds the
        // second one, while "abca" differs and searches from 0, keeping the place. Without focus
        // in the field, as for the find keys in the text, the search moves on in any case.
        const bool again = found_already || !search_->hasFocus();
        const std::size_t from = direction == text::Direction::backward ? selected.begin
            : again                                                     ? selected.end
                                                                        : selected.begin;
        found = text::find(model_.bytes(), encoded.bytes, from, direction, &characters_.folded());
    }
    // The field turns pink when a needle is not found, including one the encoding cannot express;
    // an empty needle keeps the usual colour.
    QPalette colours = search_->palette();
    colours.setColor(QPalette::Base,
        found || needle.isEmpty() ? palette().color(QPalette::Base) : QColor(0xF8, 0xD7, 0xDA));
    search_->setPalette(colours);
    if (!found)
        return false;
    // The place found a third of the way down when it was out of view, or
    // under the search field.
    const std::size_t line = model_.line_of(found->begin);
    // Moved into the view's own coordinates, so that it can be compared with the geometry of the
    // search field.
    const QRect at
        = character_rect(found->begin).united(character_rect(found->end)).translated(viewport()->pos());
    if (line < first_visible_line() || line >= first_visible_line() + visible_lines()
        || (search_->isVisible() && search_->geometry().intersects(at)))
        verticalScrollBar()->setValue(static_cast<int>(line - std::min(line, visible_lines() / 3)));
    select(*found);
    return true;
}

// Handles the keys pressed in the search field. Returning true ends the event here, so the field
// does not see Enter or Escape; other keys go on to it.
bool TextView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            find(search_->text(),
                key->modifiers() & Qt::ShiftModifier ? text::Direction::backward : text::Direction::forward);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            search_->hide();
            setFocus();
            return true;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

QMenu* TextView::make_context_menu()
{
    auto* menu = new QMenu(this);
    // The menu deletes itself when it closes, so a caller shows it and must not keep the pointer.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool clipboard_holds_text = !QApplication::clipboard()->text().isEmpty();
    for (const text::BoxMenuItem& item : text::box_menu) {
        if (item.separated)
            menu->addSeparator();
        // The command is copied into the lambda, because the loop's item is gone by the time the
        // user clicks.
        QAction* action = menu->addAction(
            from_utf8(item.caption), this, [this, command = item.command] { text::perform(command, *this); });
        action->setShortcut(standard_keys(item.command));
        // Decided once, as the menu is built; this holds because contextMenuEvent() builds a new
        // one each time.
        action->setEnabled(text::available(item.command, model_, clipboard_holds_text));
    }
    return menu;
}

void TextView::contextMenuEvent(QContextMenuEvent* event)
{
    // popup returns at once while the menu stays open, so the menu lives on the heap rather than
    // in this function.
    make_context_menu()->popup(event->globalPos());
}

void TextView::dragEnterEvent(QDragEnterEvent* event)
{
    if (dropped_file(event->mimeData()))
        event->acceptProposedAction();
}

void TextView::dragMoveEvent(QDragMoveEvent* event)
{
    if (dropped_file(event->mimeData()))
        event->acceptProposedAction();
}

void TextView::dropEvent(QDropEvent* event)
{
    if (const auto file_name = dropped_file(event->mimeData())) {
        event->acceptProposedAction();
        // The view opens nothing itself; whoever is connected decides what to do with the path.
        emit fileDropped(*file_name);
    }
}

} // namespace kelvadrin
