// A text box of our own for a script: the model (kelvadrin_text) holds the
// bytes and their lines, and this widget draws only the lines in view, each
// byte as its Windows-1252 character, with a margin of line numbers and the
// marks on lines. Keyboard, mouse, wheel, input methods, the clipboard,
// searching (Ctrl+F, F3) and the screen reader's text interface behave as in
// Qt's own text boxes; a file dropped onto it goes to its owner.
#pragma once

#include "BoxMenu.h"
#include "CharacterTable.h"
#include "TextModel.h"
#include "TextSearch.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QPoint>

#include <cstddef>
#include <string_view>
#include <vector>

class QLineEdit;
class QMenu;

namespace kelvadrin {

class TextView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TextView(QWidget* parent = nullptr);

    [[nodiscard]] const text::TextModel& model() const noexcept { return model_; }
    [[nodiscard]] const text::CharacterTable& characters() const noexcept { return characters_; }

    // The whole text, as the script has it.
    [[nodiscard]] std::string_view bytes() const noexcept { return model_.bytes(); }
    // The whole text replaced, as a file or "Start" fills a box: no undo, no
    // marks, the caret at the start. False when the memory for it cannot be
    // had; the box keeps its text.
    bool set_bytes(std::string_view bytes);
    bool take_bytes(std::string&& bytes); // as set_bytes, without a copy
    // The text as characters, for a box's initial text and for tests.
    bool set_text(const QString& text);
    [[nodiscard]] QString text() const;
    // As set_text, with line breaks of any kind made CR LF as opening a
    // script makes them: the stored layout's initial text, typed with "\n",
    // set by the name uic gives the property's setter.
    void setPlainText(const QString& text); // NOLINT(readability-identifier-naming)
    // A box takes at most `bytes` bytes (tests stand in for the memory it can have).
    void set_limit(std::size_t bytes) { model_.set_limit(bytes); }
    // The characters as bytes, or the first one Windows-1252 lacks.
    [[nodiscard]] text::Encoded encode(const QString& characters) const;

    // The caret at the start of the line (zero-based), the line in view.
    void put_caret_on_line(std::size_t line);
    void select_line(std::size_t line);
    void set_marks(text::Mark kind, std::vector<std::size_t> lines);
    // The line at the top of the view.
    [[nodiscard]] std::size_t first_visible_line() const;
    [[nodiscard]] std::size_t visible_lines() const;

    // Where the caret is drawn, in the viewport's coordinates.
    [[nodiscard]] QRect caret_rect() const;
    // The character's box, and the offset nearest to a point, in the viewport's coordinates.
    [[nodiscard]] QRect character_rect(std::size_t offset) const;
    [[nodiscard]] std::size_t offset_at(QPoint point) const;
    void set_caret(std::size_t offset, bool extend = false);
    void select(text::Range range);

    // As the keys and the context menu do them.
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();
    // Characters inserted in place of the selection as pasting does; false
    // when refused (a character Windows-1252 lacks, or no memory).
    bool insert(const QString& characters);
    void erase_selection();
    void select_all();
    // Ctrl+F: the search field above the text; F3 and Shift+F3 search again.
    void show_search();
    bool find(const QString& needle, text::Direction direction);
    [[nodiscard]] QLineEdit* search_field() const noexcept { return search_; }

signals:
    // The text changed, by the user or by set_bytes.
    void textChanged(); // NOLINT(readability-identifier-naming): as Qt's text boxes name it
    // A character typed or pasted that Windows-1252 has no byte for: nothing
    // was inserted. `line` is where the caret is (zero-based).
    void unmappable(std::size_t line, char32_t character);
    // A file dropped onto the box, for its owner to open.
    void fileDropped(const QString& file_name); // NOLINT(readability-identifier-naming): Qt's way

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What came of an edit, for the view.
    bool set_bytes_as(bool taken); // what follows a fill
    void edited(bool taken);
    void moved();
    bool insert_typed(const QString& typed, text::EditKind kind);
    bool handle_key(QKeyEvent* event);
    void update_geometry();
    void ensure_caret_visible();
    [[nodiscard]] int margin_width() const;
    [[nodiscard]] int text_left() const;
    [[nodiscard]] int x_of(std::size_t offset) const;
    void paint_line(QPainter& painter, std::size_t line, int y, const QRect& area) const;
    void paint_margin(QPainter& painter, const QRect& area) const;
    void draw_cells(QPainter& painter, qreal x, int baseline, const QString& shown) const;
    void restart_blink();
    QMenu* make_context_menu();

    text::TextModel model_;
    text::CharacterTable characters_;
    int line_height_ = 1;
    qreal char_width_ = 1; // a column's width
    int ascent_ = 0;
    std::uint64_t measured_revision_ = ~0ULL; // the text the scroll ranges were made for
    std::size_t longest_line_ = 0;
    QBasicTimer blink_;
    bool caret_shown_ = true;
    QBasicTimer drag_scroll_;
    bool selecting_ = false;
    bool selecting_lines_ = false;
    std::size_t first_selected_line_ = 0;
    QPoint last_mouse_;
    QElapsedTimer since_double_click_;
    QString preedit_; // what an input method composes, drawn at the caret
    QLineEdit* search_ = nullptr;
};

} // namespace kelvadrin
