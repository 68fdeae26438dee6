// A form made afresh for each test, with the error box, the file dialogs and
// the regional decimal separator answered by the test, and helpers that drive
// it with messages as the message loop would.
#pragma once

#include "AnsiText.h"
#include "ErrorDisplay.h"
#include "RegionalSettings.h"
#include "ScriptDialog.h"
#include "TempFolder.h"
#include "TextBox.h"
#include "TextView.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvadrin::win::test {

class FormTest : public testing::Test {
protected:
    struct Asked {
        std::wstring file_name, start_folder;
        bool operator==(const Asked&) const = default;
    };

    std::unique_ptr<TForm1> form_;
    std::vector<std::wstring> errors_;
    std::wstring error_caption_;
    std::deque<std::optional<std::wstring>> answers_; // what the user picks in the next dialogs
    std::vector<Asked> asked_; // what the dialogs opened with
    std::wstring separator_ = L"."; // what the regional settings say
    std::vector<std::wstring> questions_; // asked of the user, who says no

    void SetUp() override
    {
        set_error_sink([this](const std::wstring& caption, const std::wstring& text) {
            error_caption_ = caption;
            errors_.push_back(text);
        });
        ScriptDialog::set_answer([this](const ScriptDialog& dialog) -> std::optional<std::wstring> {
            asked_.push_back({dialog.file_name(), dialog.start_folder()});
            if (answers_.empty())
                return std::nullopt;
            auto answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
        set_question_sink([this](const std::wstring&, const std::wstring& question) {
            questions_.push_back(question);
            return false;
        });
        set_separator_source([this] { return separator_; });
        form_ = std::make_unique<TForm1>();
        form_->show(SW_SHOWNORMAL);
        pump();
    }

    void TearDown() override
    {
        form_.reset();
        // Closing the form ends the message loop; here it must not end the next test's.
        MSG quit;
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) { }
        set_error_sink({});
        set_question_sink({});
        ScriptDialog::set_answer({});
        set_separator_source({});
    }

    // Handles what is waiting, as the program's message loop does.
    void pump()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!form_->translate(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }

    // A key pressed and let go while `target` has the focus; with Ctrl held
    // down when `control`.
    void press(HWND target, WPARAM key, bool control = false)
    {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        SetFocus(target);
        PostMessageW(target, WM_KEYDOWN, key, 1);
        PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
        pump();
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }

    void click(HWND button)
    {
        SendMessageW(button, BM_CLICK, 0, 0);
        pump();
    }

    static TextView& view(HWND box) { return *TextView::of(box); }
    static std::string bytes_of(HWND box) { return std::string(view(box).bytes()); }
    static bool set_bytes(HWND box, std::string_view bytes) { return view(box).set_bytes(bytes); }
    static std::wstring text_of(HWND control) { return window_text(control); }
    static bool ticked(HWND check_box) { return SendMessageW(check_box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

    void set_offsets(const std::wstring& x, const std::wstring& y, const std::wstring& z)
    {
        set_window_text(form_->Edit1, x);
        set_window_text(form_->Edit2, y);
        set_window_text(form_->Edit3, z);
    }
};

// A form test with a folder of its own for the scripts it opens and saves.
class FolderFormTest : public FormTest {
protected:
    kelvadrin::test::TempFolder folder_;

    std::wstring path(const std::wstring& name) const { return (folder_ / name).wstring(); }
};

} // namespace kelvadrin::win::test
