// The open and save dialogs of the window, on the system's common dialogs.
// Each remembers the name the user last confirmed and the filter last chosen,
// and opens with them.
#pragma once

#include <windows.h>
// after windows.h, which it needs
#include <commdlg.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvadrin::win {

class ScriptDialog {
public:
    enum class Purpose { open, save };

    explicit ScriptDialog(Purpose purpose);

    [[nodiscard]] const std::wstring& file_name() const noexcept { return file_name_; }
    // The folder the dialog was last shown in; empty where the system chose.
    [[nodiscard]] const std::wstring& start_folder() const noexcept { return start_folder_; }

    // Shows the dialog, modal for the program; true when the user confirmed a
    // file, whose full path file_name() then gives. With a `start_folder` it
    // starts there with the initial pattern, else with the name last confirmed.
    bool execute(HWND owner, std::wstring start_folder = {});

    // What the dialog is shown with: saving asks before replacing a file, no
    // default extension, a typed name need not exist, one file. `name` holds the name
    // the dialog starts with and gets the one chosen.
    [[nodiscard]] OPENFILENAMEW settings(HWND owner, std::vector<wchar_t>& name) const;

    // Tests answer in place of the user: a file name, or nothing to cancel.
    using Answer = std::function<std::optional<std::wstring>(const ScriptDialog& dialog)>;
    static Answer set_answer(Answer answer);

private:
    std::optional<std::wstring> ask(HWND owner);

    Purpose purpose_;
    std::wstring file_name_;
    std::wstring start_folder_;
    DWORD filter_index_ = 1;
};

} // namespace kelvadrin::win
