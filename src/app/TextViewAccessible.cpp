/*
 * Presents a TextView to assistive tools through Qt's accessibility interfaces. Once the factory
 * is registered, Qt calls it with a class name and an object, and it answers with an adapter for a
 * view and with null otherwise. The adapter holds no text or caret of its own: it reads the view
 * and its model afresh on each call. Edits go through the view too, by selecting the range and
 * then acting on that selection, so the user's selection changes with them.
 */
#include "TextViewAccessible.h"

#include "TextView.h"

#include <QAccessibleWidget>

#include <algorithm>

namespace kelvadrin {
namespace {

class TextViewAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit TextViewAccessible(TextView* view)
        : QAccessibleWidget(view, QAccessible::EditableText)
    {
    }

    // Each cast shifts the pointer to its own base within the object; plain this as void* would
    // hand Qt the address of the wrong base.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? view()->text() : QAccessibleWidget::text(kind);
    }

    void selection(int index, int* start, int* end) const override
    {
        const text::Range range = view()->model().selection();
        *start = index == 0 && !range.empty() ? offset(range.begin) : 0;
        *end = index == 0 && !range.empty() ? offset(range.end) : 0;
    }
    int selectionCount() const override { return view()->model().selection().empty() ? 0 : 1; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { view()->set_caret(view()->model().caret()); }
    void setSelection(int, int start, int end) override { view()->select({clamped(start), clamped(end)}); }
    int cursorPosition() const override { return offset(view()->model().caret()); }
    void setCursorPosition(int position) override { view()->set_caret(clamped(position)); }

    QString text(int start, int end) const override
    {
        const std::size_t from = clamped(start);
        // An end before the start reads as empty: for 5 and 2 both become 5. Otherwise the
        // unsigned difference would wrap to a huge length.
        const std::size_t to = std::max(from, clamped(end));
        return QString::fromStdU16String(
            view()->characters().decode(view()->bytes().substr(from, to - from)));
    }
    int characterCount() const override { return offset(view()->bytes().size()); }
    QRect characterRect(int at) const override
    {
        // Qt expects screen coordinates here, while the view measures from its viewport's corner.
        const QRect box = view()->character_rect(clamped(at));
        return box.translated(view()->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return offset(view()->offset_at(view()->viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int end) override { view()->select({clamped(start), clamped(end)}); }
    QString attributes(int at, int* start, int* end) const override
    {
        *start = *end = at;
        return {};
    }

    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int at, const QString& inserted) override { replaceText(at, at, inserted); }
    void replaceText(int start, int end, const QString& replacement) override
    {
        // With start equal to end, as insertText passes them, the selection is empty and the
        // insert replaces nothing.
        view()->select({clamped(start), clamped(end)});
        if (replacement.isEmpty())
            view()->erase_selection();
        else
            view()->insert(replacement);
    }

private:
    TextView* view() const { return static_cast<TextView*>(widget()); }
    static int offset(std::size_t at) { return static_cast<int>(std::min<std::size_t>(at, INT_MAX)); }
    std::size_t clamped(int at) const
    {
        // Raised to 0 before the cast, since -1 as an unsigned number would land at the end: in 10
        // bytes, -1 gives 0 and 25 gives 10.
        return std::min(static_cast<std::size_t>(std::max(at, 0)), view()->bytes().size());
    }
};

QAccessibleInterface* text_view_factory(const QString& class_name, QObject* object)
{
    if (class_name == QLatin1String("kelvadrin::TextView") && object != nullptr && object->isWidgetType())
        return new TextViewAccessible(static_cast<TextView*>(object));
    // Null lets Qt go on to other factories.
    return nullptr;
}

} // namespace

void install_text_view_accessibility()
{
    // The initialiser of a local static runs on the first call alone, so later calls register
    // nothing again.
    static const bool installed = [] {
        QAccessible::installFactory(text_view_factory);
        return true;
    }();
    (void)installed;
}

} // namespace kelvadrin
