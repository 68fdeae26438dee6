#include "Unit1.h"
#include "ui_Unit1.h"

#include "AnsiText.h"
#include "ErrorDisplay.h"
#include "ScriptLoading.h"
#include "TextBox.h"
#include "messages.h"
#include "shift.h"
#include "window_title.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QShortcut>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <utility>

using namespace kelvadrin;

namespace {

constexpr QPoint stored_position{395, 129};
constexpr QSize stored_outer_size{576, 598};

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The user's decimal separator, asked afresh so a change of settings counts
// at the next run; "." where the locale gives no single 8-bit character.
char decimal_separator()
{
    const AnsiEncoding point = to_ansi(QLocale().decimalPoint());
    return !point.unmappable && point.bytes.size() == 1 ? point.bytes.front() : '.';
}

// The bytes, or nothing once the user is told which character they lack;
// `where` (UTF-8) names the place of the text: "Wert 1", "Line 3 of the upper box".
std::optional<std::string> bytes_or_report(AnsiEncoding text, const std::string& where)
{
    if (text.unmappable) {
        show_error(QString::fromStdString(unmappable_message(where, text.unmappable->character)));
        return std::nullopt;
    }
    return std::move(text.bytes);
}

std::optional<std::string> field_bytes(const QLineEdit& field, const QLabel& label)
{
    return bytes_or_report(to_ansi(field.text()), label.text().toStdString());
}

std::optional<std::string> box_bytes(const QPlainTextEdit& box, Box which)
{
    AnsiEncoding text = box_text(box);
    std::string where;
    if (text.unmappable)
        where = box_line_place(which, static_cast<std::size_t>(text.unmappable->line));
    return bytes_or_report(std::move(text), where);
}

// The first of the files being dragged, if it is a local one: several open
// their first as one does.
std::optional<QString> dropped_file(const QMimeData* data)
{
    if (data == nullptr || data->urls().isEmpty() || !data->urls().constFirst().isLocalFile())
        return std::nullopt;
    return data->urls().constFirst().toLocalFile();
}

// Puts the box's cursor at the start of a line and scrolls the line into view.
void show_line(QPlainTextEdit& box, std::size_t line)
{
    const QTextBlock block = box.document()->findBlockByNumber(
        static_cast<int>(std::min<std::size_t>(line, std::numeric_limits<int>::max())));
    if (!block.isValid())
        return;
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(block.position());
    box.setTextCursor(cursor);
    box.ensureCursorVisible();
}

// Whether the box holds the text; its own copy is given back before the box
// may take another.
bool holds(const QPlainTextEdit& box, std::string_view text)
{
    const AnsiEncoding current = box_text(box);
    return !current.unmappable && current.bytes == text;
}

// What "Start" is asked to do; nothing when a field holds a character 8-bit
// text lacks. Whether the texts are numbers is the shift's to find.
std::optional<ShiftPlan> read_plan(const TForm1& form)
{
    const std::pair<const QLineEdit*, const QLabel*> fields[] = {{form.Edit1, form.Label1},
        {form.Edit2, form.Label2}, {form.Edit3, form.Label3}, {form.Edit7, form.Label4},
        {form.Edit8, form.Label5}, {form.Edit9, form.Label6}, {form.Edit10, form.Label7}};
    return read_shift_plan(
        [&fields](std::size_t i) { return field_bytes(*fields[i].first, *fields[i].second); },
        form.CheckBox1->isChecked(), form.CheckBox2->isChecked(), decimal_separator());
}

// The form keeps a field for each control of the stored layout.
void take_controls(TForm1& form, const Ui::TForm1& layout)
{
    form.Button1 = layout.Button1;
    form.Button2 = layout.Button2;
    form.Edit1 = layout.Edit1;
    form.Edit2 = layout.Edit2;
    form.Label1 = layout.Label1;
    form.Label2 = layout.Label2;
    form.Edit3 = layout.Edit3;
    form.Label3 = layout.Label3;
    form.Memo1 = layout.Memo1;
    form.Edit4 = layout.Edit4;
    form.Edit5 = layout.Edit5;
    form.Edit6 = layout.Edit6;
    form.Memo2 = layout.Memo2;
    form.Button3 = layout.Button3;
    form.CheckBox1 = layout.CheckBox1;
    form.Label4 = layout.Label4;
    form.Edit7 = layout.Edit7;
    form.Label5 = layout.Label5;
    form.Edit8 = layout.Edit8;
    form.Label6 = layout.Label6;
    form.Edit9 = layout.Edit9;
    form.Label7 = layout.Label7;
    form.Edit10 = layout.Edit10;
    form.CheckBox2 = layout.CheckBox2;
    form.ScrollBox = layout.ScrollBox;
}

void set_echo(QLineEdit& field, const std::optional<std::string>& text)
{
    if (text)
        field.setText(from_ansi(*text));
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
{
    Ui::TForm1 layout;
    layout.setupUi(this);
    take_controls(*this, layout);
    working_text_ = windowTitle();
    // Captions grow to fit the font at hand, which may be wider than the stored one.
    for (QWidget* caption : std::initializer_list<QWidget*>{
             Label1, Label2, Label3, Label4, Label5, Label6, Label7, CheckBox1, CheckBox2})
        caption->resize(caption->size().expandedTo(caption->sizeHint()));
    move(stored_position);
    // Keys typed right after start reach the first stop, not the scroll area.
    Button1->setFocus();
    OpenDialog1 = new ScriptDialog(ScriptDialog::Purpose::open, this);
    SaveDialog1 = new ScriptDialog(ScriptDialog::Purpose::save, this);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    // The corners and their captions take part only while the area is ticked.
    const auto enable_area = [this](bool within) {
        for (QWidget* part :
            std::initializer_list<QWidget*>{Label4, Edit7, Label5, Edit8, Label6, Edit9, Label7, Edit10})
            part->setEnabled(within);
    };
    enable_area(CheckBox1->isChecked());
    connect(CheckBox1, &QCheckBox::toggled, this, enable_area);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this), &QShortcut::activated, this,
        &TForm1::Button1Click);
    connect(
        new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, &TForm1::Button2Click);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this), &QShortcut::activated, this,
        &TForm1::Button3Click);
    setAcceptDrops(true);
    Memo1->viewport()->installEventFilter(this);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (std::exchange(placed_, true))
        return;
    fitted_size_ = size();
    fit_outer_size();
    move(stored_position);
}

// A window manager reports the frame some time after the window is shown,
// with a move or resize of the window.
void TForm1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    fit_outer_size();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fit_outer_size();
}

// The stored size is the outer one, frame included. Once the user has
// resized the window, or it is maximised or minimised, it is left alone.
void TForm1::fit_outer_size()
{
    if (!placed_ || size() != fitted_size_
        || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QSize fitted = stored_outer_size - (frameGeometry().size() - size());
    if (fitted != size()) {
        fitted_size_ = fitted;
        resize(fitted);
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (dropped_file(event->mimeData()))
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    if (const auto file_name = dropped_file(event->mimeData())) {
        event->acceptProposedAction();
        open_script(*file_name);
    }
}

// A file dropped onto the upper box opens it rather than pasting its name.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (dropped_file(drag->mimeData())) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            if (const auto file_name = dropped_file(drop->mimeData())) {
                drop->acceptProposedAction();
                open_script(*file_name);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::Button1Click()
{
    guarded([this] {
        if (OpenDialog1->execute(this))
            read_into_upper_box(OpenDialog1->file_name());
    });
}

void TForm1::open_when_shown(const QString& file_name)
{
    QTimer::singleShot(0, this, [this, file_name] { open_script(file_name); });
}

void TForm1::open_script(const QString& file_name)
{
    guarded([&] { read_into_upper_box(file_name); });
}

void TForm1::read_into_upper_box(const QString& file_name)
{
    QString error;
    {
        const BusyCursor busy;
        const LoadedScript script = load_script(file_name);
        error = script.error;
        if (error.isEmpty()) {
            // Loading the text the box already holds keeps its cursor and undo history.
            if (!holds(*Memo1, script.text))
                set_box_text(*Memo1, script.text);
            opened_.opened(QFile::encodeName(file_name).toStdString(), script.identity);
            // The result usually belongs beside the script it came from.
            SaveDialog1->set_start_folder(QFileInfo(file_name).absolutePath());
        }
    }
    if (!error.isEmpty())
        show_error(error);
}

void TForm1::Button2Click()
{
    guarded([this] { shift_into_lower_box(); });
}

void TForm1::shift_into_lower_box()
{
    const auto source = box_bytes(*Memo1, Box::upper);
    if (!source)
        return;
    const auto plan = read_plan(*this);
    if (!plan)
        return;

    ShiftResult result;
    {
        const BusyCursor busy;
        result = shift_positions(*source, *plan);
        set_box_text(*Memo2, result.text);
        set_echo(*Edit5, result.echo_x);
        set_echo(*Edit4, result.echo_y);
        set_echo(*Edit6, result.echo_z);
        if (result.working_text)
            set_working_text(from_ansi(*result.working_text));
    }
    if (result.failure) {
        show_line(*Memo1, result.failure->line);
        show_error(from_ansi(result.failure->message));
    }
}

void TForm1::set_working_text(const QString& text)
{
    working_text_ = text;
    setWindowTitle(QString::fromStdU16String(bounded_title(text.toStdU16String())));
}

void TForm1::Button3Click()
{
    guarded([this] { save_lower_box(); });
}

void TForm1::save_lower_box()
{
    // No name is asked for a text that cannot be saved.
    const auto text = box_bytes(*Memo2, Box::lower);
    if (!text || !SaveDialog1->execute(this))
        return;
    QString error;
    {
        const BusyCursor busy;
        const QString file_name = SaveDialog1->file_name();
        error = file_message(opened_.save(QFile::encodeName(file_name).toStdString(), *text), file_name);
    }
    if (!error.isEmpty())
        show_error(error);
}
