#include "ScriptDialog.h"

#include "AnsiText.h"
#include "ErrorDisplay.h"
#include "FormTexts.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kelvadrin::win {
namespace {

const std::wstring& initial_file_name()
{
    static const std::wstring name = from_utf8(script_pattern);
    return name;
}

// One entry: what is shown, then the pattern, each ending in NUL, and a NUL
// after the last (the string's own).
const std::wstring& filter()
{
    static const std::wstring entry
        = from_utf8(script_filter_name) + L'\0' + from_utf8(script_pattern) + L'\0';
    return entry;
}

// Room for the longest path the system takes, not only MAX_PATH.
constexpr std::size_t name_room = 32768;

ScriptDialog::Answer& scripted_answer()
{
    static ScriptDialog::Answer answer;
    return answer;
}

} // namespace

ScriptDialog::ScriptDialog(Purpose purpose)
    : purpose_(purpose)
    , file_name_(initial_file_name())
{
}

OPENFILENAMEW ScriptDialog::settings(HWND owner, std::vector<wchar_t>& name) const
{
    name.assign(name_room, L'\0');
    // A path in the name would win over the start folder.
    const std::wstring_view first
        = start_folder_.empty() ? std::wstring_view(file_name_) : initial_file_name();
    first.copy(name.data(), std::min(first.size(), name_room - 1));
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter().c_str();
    dialog.nFilterIndex = filter_index_;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = start_folder_.empty() ? nullptr : start_folder_.c_str();
    dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER
        | (purpose_ == Purpose::save ? OFN_OVERWRITEPROMPT : 0);
    return dialog;
}

std::optional<std::wstring> ScriptDialog::ask(HWND owner)
{
    std::vector<wchar_t> name;
    OPENFILENAMEW dialog = settings(owner, name);
    const BOOL confirmed = purpose_ == Purpose::open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
    if (!confirmed) {
        // Zero when the user cancelled; anything else is the dialog failing.
        if (const DWORD failure = CommDlgExtendedError())
            show_error(owner, L"The file dialog failed (error " + std::to_wstring(failure) + L")");
        return std::nullopt;
    }
    filter_index_ = dialog.nFilterIndex;
    return std::wstring(name.data());
}

bool ScriptDialog::execute(HWND owner, std::wstring start_folder)
{
    start_folder_ = std::move(start_folder);
    const Answer& answer = scripted_answer();
    const std::optional<std::wstring> chosen = answer ? answer(*this) : ask(owner);
    if (!chosen)
        return false;
    file_name_ = *chosen;
    return true;
}

ScriptDialog::Answer ScriptDialog::set_answer(Answer answer)
{
    return std::exchange(scripted_answer(), std::move(answer));
}

} // namespace kelvadrin::win
