#include "Unit1.h"
#include "ui_Unit1.h"

#include "AnsiText.h"
#include "ErrorDisplay.h"
#include "LevelList.h"
#include "LevelTexts.h"
#include "MapWindow.h"
#include "MemoryCheck.h"
#include "WindowText.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QScreen>
#include <QSessionManager>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

using namespace kelvadrin;

namespace {

// Where the window first stands; the stored layout gives its outer size and
// title, but uic keeps no place of a window.
constexpr QPoint stored_position{395, 129};
// How long the map waits after an edit of the upper box for the next one.
constexpr int map_update_delay = 250; // milliseconds

// The user's decimal separator, asked afresh so a change of settings counts
// at the next run; "." where the locale gives no single 8-bit character.
char regional_decimal_separator()
{
    const AnsiEncoding point = to_ansi(QLocale().decimalPoint());
    return !point.unmappable && point.bytes.size() == 1 ? point.bytes.front() : '.';
}

form::ControlText control_text(AnsiEncoding text)
{
    form::ControlText control{std::move(text.bytes), std::nullopt};
    if (text.unmappable)
        control.unmappable = {0, *text.unmappable};
    return control;
}

form::FileChoice file_choice(const QString& file_name)
{
    return {QFile::encodeName(file_name).toStdString(), file_name.toStdString()};
}

// The first of the files being dragged, if it is a local one: several open
// their first as one does.
std::optional<QString> dropped_file(const QMimeData* data)
{
    if (data == nullptr || data->urls().isEmpty() || !data->urls().constFirst().isLocalFile())
        return std::nullopt;
    return data->urls().constFirst().toLocalFile();
}

// The control of the stored layout that the row names.
template <class Control> Control* stored_control(const QWidget& form, std::string_view name)
{
    auto* found = form.findChild<Control*>(from_utf8(name));
    if (found == nullptr)
        throw std::logic_error("the stored layout has no control " + std::string(name));
    return found;
}

template <class Control> void show_caption(Control& control, std::string_view caption)
{
    control.setText(from_utf8(caption));
    control.resize(control.size().expandedTo(control.sizeHint()));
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
    form.Button4 = layout.Button4;
    form.Label8 = layout.Label8;
    form.Edit11 = layout.Edit11;
    form.Label9 = layout.Label9;
    form.Edit12 = layout.Edit12;
    form.Label10 = layout.Label10;
    form.Edit13 = layout.Edit13;
    form.Button5 = layout.Button5;
    form.ListView1 = layout.ListView1;
    form.Button6 = layout.Button6;
    form.ScrollBox = layout.ScrollBox;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
{
    Ui::TForm1 layout;
    layout.setupUi(this);
    stored_outer_size_ = size();
    take_controls(*this, layout);
    take_fields();
    stored_minimum_width_ = ScrollBox->widget()->minimumWidth();
    level_list_ = new LevelList(
        *ListView1, *Button6, [this] { return dialog_parent(); }, this);
    controller_.emplace(static_cast<form::FormView&>(*this), to_ansi(windowTitle()).bytes,
        static_cast<form::MapWindowView*>(this), level_list_);
    move(stored_position);
    // Keys typed right after start reach the first stop, not the scroll area.
    Button1->setFocus();
    OpenDialog1 = new ScriptDialog(ScriptDialog::Purpose::open, this);
    SaveDialog1 = new ScriptDialog(ScriptDialog::Purpose::save, this);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    enable_area(CheckBox1->isChecked());
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm1::enable_area);
    add_shortcuts(*this);
    connect_boxes();
    connect_map();
    connect_level();
    setAcceptDrops(true);
    // Logging off or shutting down asks as closing does.
    connect(
        qGuiApp, &QGuiApplication::commitDataRequest, this, &TForm1::commit_session, Qt::DirectConnection);
}

TForm1::~TForm1() = default;

// The fields and ticks of the stored layout as their rows say: the
// captions, the hidden echoes. Captions grow to fit the font at hand, which
// may be wider than the stored one.
void TForm1::take_fields()
{
    for (const form::FieldRow& row : form::field_rows) {
        const auto at = static_cast<std::size_t>(row.id);
        fields_[at] = stored_control<QLineEdit>(*this, row.edit);
        if (!row.shown)
            fields_[at]->hide();
        if (!row.label.empty()) {
            captions_[at] = stored_control<QLabel>(*this, row.label);
            show_caption(*captions_[at], row.caption);
        }
    }
    for (const form::OptionRow& row : form::option_rows)
        show_caption(*stored_control<QCheckBox>(*this, row.check_box), row.caption);
}

// The fields that take input only with the area, and their captions, take
// part only while it is ticked.
void TForm1::enable_area(bool within)
{
    for (const form::FieldRow& row : form::field_rows) {
        if (row.enabled != form::Enabled::with_area)
            continue;
        const auto at = static_cast<std::size_t>(row.id);
        fields_[at]->setEnabled(within);
        if (captions_[at] != nullptr)
            captions_[at]->setEnabled(within);
    }
}

// Ctrl+O, F5 and Ctrl+S in the form, and in its map window too.
void TForm1::add_shortcuts(QWidget& window)
{
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), &window), &QShortcut::activated, this,
        &TForm1::Button1Click);
    connect(
        new QShortcut(QKeySequence(Qt::Key_F5), &window), &QShortcut::activated, this, &TForm1::Button2Click);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), &window), &QShortcut::activated, this,
        &TForm1::Button3Click);
}

// "Ordner öffnen…", "Rückgängig" and the list's clicks reach the level's rules;
// the form widens for the list while it is shown.
void TForm1::connect_level()
{
    show_caption(*Button5, form::open_folder_caption);
    show_caption(*Button6, form::undo_caption);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), this), &QShortcut::activated, this,
        &TForm1::Button5Click);
    connect(level_list_, &LevelList::chosen, this,
        [this](std::size_t row) { guarded([&] { controller_->choose_script(row); }); });
    connect(level_list_, &LevelList::ticked, this,
        [this](std::size_t row, bool ticked) { guarded([&] { controller_->tick_script(row, ticked); }); });
    connect(level_list_, &LevelList::shown, this, &TForm1::make_room_for_list);
}

// The list stands right of the boxes, which keep their width: the form
// grows by it, unless the user has sized the window, which then scrolls.
void TForm1::make_room_for_list(bool shown)
{
    list_room_ = shown ? ListView1->geometry().right() - Memo1->geometry().right() : 0;
    ScrollBox->widget()->setMinimumWidth(stored_minimum_width_ + list_room_);
    fit_outer_size();
    // Grown past the screen's edge, the window moves back onto it.
    if (const QScreen* const shown_on = screen(); shown_on != nullptr && shown) {
        const QRect free = shown_on->availableGeometry();
        const int past = frameGeometry().left() + stored_outer_size_.width() + list_room_ - 1 - free.right();
        if (past > 0)
            move(std::max(free.left(), pos().x() - past), pos().y());
    }
}

// What the boxes tell the form: the user's edits of the lower one (its own
// fill comes first), a character typed that 8-bit text lacks, a file dropped.
void TForm1::connect_boxes()
{
    connect(Memo2, &TextView::textChanged, this,
        [this] { guarded([this] { controller_->lower_box_edited(); }); });
    for (const Box which : {Box::upper, Box::lower}) {
        connect(box(which), &TextView::unmappable, this, [this, which](std::size_t line, char32_t character) {
            guarded([&] { controller_->typed_unmappable(which, line, character); });
        });
        connect(box(which), &TextView::fileDropped, this, &TForm1::open_script_or_folder);
    }
}

// The map follows the upper box, the ticks and the fields "Start" reads;
// so do the pivot's greyed centre and the ticks' exclusion.
void TForm1::connect_map()
{
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    map_update_.setSingleShot(true);
    map_update_.setInterval(map_update_delay);
    connect(
        &map_update_, &QTimer::timeout, this, [this] { guarded([this] { controller_->map()->update(); }); });
    connect(Memo1, &TextView::textChanged, this,
        [this] { guarded([this] { controller_->map()->upper_box_changed(); }); });
    for (const form::OptionRow& row : form::option_rows) {
        connect(stored_control<QCheckBox>(*this, row.check_box), &QCheckBox::toggled, this,
            [this, option = row.id] { guarded([&] { controller_->option_changed(option); }); });
    }
    const auto inputs_changed = [this] { guarded([this] { controller_->inputs_changed(); }); };
    for (const form::Field input : form::input_fields)
        connect(field(input), &QLineEdit::textChanged, this, inputs_changed);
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

// Closing asks first where unsaved work would be lost; a failure keeps the window open.
void TForm1::closeEvent(QCloseEvent* event)
{
    bool may_close = false;
    guarded([&] { may_close = controller_->may_close(); });
    if (!may_close) {
        event->ignore();
        return;
    }
    if (map_)
        map_->hide();
    QWidget::closeEvent(event);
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
    const QSize fitted = stored_outer_size_ + QSize(list_room_, 0) - (frameGeometry().size() - size());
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
        open_script_or_folder(*file_name);
    }
}

void TForm1::Button1Click()
{
    guarded([this] { controller_->open_chosen_script(); });
}

void TForm1::Button2Click()
{
    guarded([this] { controller_->shift_into_lower_box(); });
}

void TForm1::Button3Click()
{
    guarded([this] { controller_->save_lower_box(); });
}

void TForm1::Button4Click()
{
    guarded([this] { controller_->map()->show(); });
}

void TForm1::Button5Click()
{
    guarded([this] { controller_->open_chosen_folder(); });
}

void TForm1::Button6Click()
{
    guarded([this] { controller_->undo(); });
}

void TForm1::open_when_shown(const QString& file_name)
{
    QTimer::singleShot(0, this, [this, file_name] { open_script_or_folder(file_name); });
}

// A folder opens as a level, anything else as a script.
void TForm1::open_script_or_folder(const QString& name)
{
    if (QFileInfo(name).isDir())
        guarded([&] { controller_->open_folder(folder_choice(name)); });
    else
        open_script(name);
}

void TForm1::open_script(const QString& file_name)
{
    guarded([&] { controller_->open_script(file_choice(file_name)); });
}

bool TForm1::may_end_session()
{
    bool may_end = false;
    guarded([&] { may_end = controller_->may_close(); });
    return may_end;
}

// Without leave to ask, the session ends: the session manager decides.
void TForm1::commit_session(QSessionManager& session)
{
    if (session.allowsInteraction()) {
        if (!may_end_session())
            session.cancel();
        session.release();
    }
}

QString TForm1::working_text() const
{
    return from_ansi(controller_->working_text());
}

TextView* TForm1::box(Box which) const
{
    return which == Box::upper ? Memo1 : Memo2;
}

QLineEdit* TForm1::field(Field which) const
{
    return fields_[static_cast<std::size_t>(which)];
}

std::string_view TForm1::box_bytes(Box which)
{
    return box(which)->bytes();
}

form::ControlText TForm1::field_text(Field which)
{
    return control_text(to_ansi(field(which)->text()));
}

bool TForm1::area_ticked()
{
    return CheckBox1->isChecked();
}

bool TForm1::whole_map_ticked()
{
    return CheckBox2->isChecked();
}

char TForm1::decimal_separator()
{
    return regional_decimal_separator();
}

bool TForm1::fill_box(Box which, std::string&& bytes)
{
    return box(which)->take_bytes(std::move(bytes));
}

void TForm1::mark_lines(Box which, text::Mark mark, std::vector<std::size_t> lines)
{
    box(which)->set_marks(mark, std::move(lines));
}

void TForm1::set_field_text(Field which, std::string_view bytes)
{
    field(which)->setText(from_ansi(bytes));
}

void TForm1::set_field_placeholder(Field which, std::string_view bytes)
{
    field(which)->setPlaceholderText(from_ansi(bytes));
}

// As a click would: the area's fields follow its tick.
void TForm1::untick(form::Option option)
{
    (option == form::Option::area ? CheckBox1 : CheckBox2)->setChecked(false);
}

// A window manager may hang on a title as long as a line can be.
void TForm1::set_title(std::string_view bytes)
{
    setWindowTitle(QString::fromStdU16String(bounded_title(from_ansi(bytes).toStdU16String())));
}

void TForm1::put_caret_on_line(std::size_t line)
{
    Memo1->put_caret_on_line(line);
    Memo1->setFocus();
    if (!isActiveWindow())
        bring_form_forward();
}

void TForm1::select_line(std::size_t line)
{
    put_caret_on_line(line);
    Memo1->select_line(line);
    // Anchored at its end, so that the caret stays at the line's start.
    const text::Range whole = Memo1->model().selection();
    Memo1->select({whole.end, whole.begin});
}

void TForm1::focus_field(Field which)
{
    field(which)->setFocus();
    field(which)->selectAll();
    if (!isActiveWindow())
        bring_form_forward();
}

void TForm1::show_busy(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void TForm1::show_error(const form::Message& message)
{
    const QString text = QString::fromStdString(message.place)
        + (message.script_bytes ? from_ansi(message.text) : QString::fromStdString(message.text));
    if (message.warning)
        kelvadrin::show_warning(text);
    else
        kelvadrin::show_error(text);
}

bool TForm1::ask_yes_no(std::string_view question)
{
    return kelvadrin::ask_yes_no(QString::fromUtf8(question.data(), static_cast<qsizetype>(question.size())));
}

// The dialogs show over the map window while that is the active one, as the
// boxes do (their parent is the active window).
QWidget* TForm1::dialog_parent()
{
    return map_ && map_->isActiveWindow() ? static_cast<QWidget*>(map_.get()) : this;
}

std::optional<form::FileChoice> TForm1::ask_file_to_open()
{
    if (!OpenDialog1->execute(dialog_parent()))
        return std::nullopt;
    return file_choice(OpenDialog1->file_name());
}

std::optional<form::FileChoice> TForm1::ask_file_to_save(const std::filesystem::path& start_folder)
{
    if (!SaveDialog1->execute(dialog_parent(), QFile::decodeName(start_folder.string().c_str())))
        return std::nullopt;
    return file_choice(SaveDialog1->file_name());
}

bool TForm1::could_show(std::uint64_t script_bytes)
{
    return memory_available(memory_to_open(script_bytes));
}
