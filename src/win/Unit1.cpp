// What the form does: the three handlers and the work they share, and the
// commands and dropped files that reach them. The window itself is made and
// run in FormWindow.cpp.
#include "Unit1.h"

#include "AnsiText.h"
#include "ErrorDisplay.h"
#include "RegionalSettings.h"
#include "Resources.h"
#include "ScriptFile.h"
#include "TextBox.h"
#include "messages.h"
#include "shift.h"
#include "window_title.h"

#include <string>
#include <utility>

using namespace kelvadrin;
using namespace kelvadrin::win;

namespace {

class WaitCursor {
public:
    WaitCursor()
        : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT)))
    {
    }
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

bool ticked(HWND check_box)
{
    return SendMessageW(check_box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void set_echo(HWND field, const std::optional<std::string>& text)
{
    if (text)
        set_box_text(field, *text);
}

std::wstring file_message(FileFailure failure, const std::filesystem::path& name, std::size_t line = 0)
{
    return from_utf8(file_failure_message(failure, to_utf8(name.wstring()), line));
}

// Why a box did not take a text; `place` names one of its lines.
template <class Place> std::wstring refusal_message(const BoxFill& fill, Place place)
{
    if (!fill.changed_line)
        return from_ansi(memo_capacity_message);
    return from_utf8(code_page_message(place(*fill.changed_line), GetACP()));
}

} // namespace

void TForm1::on_command(int id)
{
    switch (id) {
    case IDC_BUTTON1:
        Button1Click();
        break;
    case IDC_BUTTON2:
        Button2Click();
        break;
    case IDC_BUTTON3:
        Button3Click();
        break;
    case IDC_CHECKBOX1:
        on_area_ticked();
        break;
    default:
        break;
    }
}

// The corners count only while the area is ticked, and can be typed only then.
void TForm1::on_area_ticked()
{
    const BOOL enable = ticked(CheckBox1) ? TRUE : FALSE;
    for (const HWND control : {Label4, Edit7, Label5, Edit8, Label6, Edit9, Label7, Edit10})
        EnableWindow(control, enable);
}

// Several files open their first, as one does.
void TForm1::on_drop_files(HDROP drop)
{
    std::wstring name;
    if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
        name.resize(DragQueryFileW(drop, 0, nullptr, 0));
        name.resize(DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size() + 1)));
    }
    DragFinish(drop);
    if (!name.empty())
        open_script(name);
}

void TForm1::report(std::wstring message)
{
    show_error(window_, std::move(message));
}

std::optional<std::string> TForm1::box_bytes(HWND box, Box which)
{
    AnsiEncoding text = box_text(box);
    if (const auto& unmappable = text.unmappable) {
        report(from_utf8(unmappable_message(box_line_place(which, unmappable->line), unmappable->character)));
        return std::nullopt;
    }
    return std::move(text.bytes);
}

std::optional<std::string> TForm1::field_bytes(HWND field, HWND label)
{
    AnsiEncoding text = to_ansi(window_text(field));
    if (const auto& unmappable = text.unmappable) {
        report(from_utf8(unmappable_message(to_utf8(window_text(label)), unmappable->character)));
        return std::nullopt;
    }
    return std::move(text.bytes);
}

// What "Start" is asked to do; nothing when a field holds a character the
// code page lacks. Whether the texts are numbers is the shift's to find.
std::optional<ShiftPlan> TForm1::read_plan()
{
    const std::pair<HWND, HWND> fields[] = {{Edit1, Label1}, {Edit2, Label2}, {Edit3, Label3},
        {Edit7, Label4}, {Edit8, Label5}, {Edit9, Label6}, {Edit10, Label7}};
    return read_shift_plan(
        [this, &fields](std::size_t i) { return field_bytes(fields[i].first, fields[i].second); },
        ticked(CheckBox1), ticked(CheckBox2), decimal_separator());
}

void TForm1::set_working_text(std::string text)
{
    working_text_ = std::move(text);
    set_window_text(window_, bounded_title(from_ansi(working_text_)));
}

void TForm1::Button1Click()
{
    if (OpenDialog1.execute(window_))
        open_script(OpenDialog1.file_name());
}

void TForm1::open_when_shown(std::filesystem::path name)
{
    named_script_ = std::move(name);
    PostMessageW(window_, open_named_script, 0, 0);
}

void TForm1::open_script(const std::filesystem::path& name)
{
    std::optional<std::wstring> error;
    {
        const WaitCursor wait;
        const ScriptText read = read_script_text(name);
        if (read.failure != FileFailure::none)
            error = file_message(read.failure, name, read.nul_line);
        else
            error = fill_upper_box(name, read.text);
        if (!error)
            opened_.opened(name, read.identity);
    }
    if (error)
        report(std::move(*error));
}

// Why the upper box did not take the script, if it did not.
std::optional<std::wstring> TForm1::fill_upper_box(const std::filesystem::path& name, std::string_view text)
{
    // Loading the text the box already holds keeps its caret and undo.
    if (box_holds(Memo1, text))
        return std::nullopt;
    const BoxFill fill = set_box_text(Memo1, text);
    if (fill)
        return std::nullopt;
    return refusal_message(
        fill, [&name](std::size_t line) { return line_place(line, to_utf8(name.wstring())); });
}

void TForm1::Button2Click()
{
    const auto source = box_bytes(Memo1, Box::upper);
    if (!source)
        return;
    const auto plan = read_plan();
    if (!plan)
        return;

    ShiftResult result;
    BoxFill shown;
    {
        const WaitCursor wait;
        result = shift_positions(*source, *plan);
        shown = set_box_text(Memo2, result.text);
        set_echo(Edit5, result.echo_x);
        set_echo(Edit4, result.echo_y);
        set_echo(Edit6, result.echo_z);
        if (result.working_text)
            set_working_text(std::move(*result.working_text));
    }
    if (!shown) {
        report(refusal_message(shown, [](std::size_t line) { return box_line_place(Box::lower, line); }));
    } else if (result.failure) {
        move_caret_to_line(Memo1, result.failure->line);
        SetFocus(Memo1);
        report(from_ansi(result.failure->message));
    }
}

void TForm1::Button3Click()
{
    // No name is asked for a text that cannot be saved.
    const auto text = box_bytes(Memo2, Box::lower);
    if (!text)
        return;
    // Until the user has saved once, saving starts where the script came from.
    const bool never_saved = SaveDialog1.file_name() == ScriptDialog::initial_file_name;
    const std::wstring opened_folder = opened_.name().parent_path().wstring();
    if (!SaveDialog1.execute(window_, never_saved ? opened_folder : std::wstring()))
        return;
    const std::filesystem::path name = SaveDialog1.file_name();
    FileFailure failure = FileFailure::none;
    {
        const WaitCursor wait;
        failure = opened_.save(name, *text);
    }
    if (failure != FileFailure::none)
        report(file_message(failure, name));
}
