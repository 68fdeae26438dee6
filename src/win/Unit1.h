// The main window: a Win32 window over one window procedure. Its controls
// stand where the stored layout puts them; the three handlers are the only
// ways into the program's work.
#pragma once

#include "FormScroller.h"
#include "ScriptDialog.h"
#include "messages.h"

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <filesystem>
#include <optional>
#include <string>

class TForm1 {
public:
    // Creates the window and its controls, hidden.
    TForm1();
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    [[nodiscard]] HWND handle() const noexcept { return window_; }

    // Shows the window with the show command the process was started with.
    void show(int show_command);

    // Keyboard input for the form, before it is dispatched: the shortcuts,
    // and Tab and Enter among the controls. True when the message was used.
    bool translate(MSG& message);

    HWND Button1{};
    HWND Button2{};
    HWND Edit1{};
    HWND Edit2{};
    HWND Label1{};
    HWND Label2{};
    HWND Edit3{};
    HWND Label3{};
    HWND Memo1{};
    kelvadrin::win::ScriptDialog OpenDialog1{kelvadrin::win::ScriptDialog::Purpose::open};
    HWND Edit4{};
    HWND Edit5{};
    HWND Edit6{};
    HWND Memo2{};
    HWND Button3{};
    kelvadrin::win::ScriptDialog SaveDialog1{kelvadrin::win::ScriptDialog::Purpose::save};

    void Button1Click();
    void Button2Click();
    void Button3Click();

    // Opens the script as "Öffnen" does once the message loop runs, so that a
    // failure shows over the window: a file named on the command line.
    void open_when_shown(std::filesystem::path name);

    // The whole text of the last line "Start" worked on; the title bar shows
    // only its start.
    [[nodiscard]] const std::string& working_text() const noexcept { return working_text_; }

private:
    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    bool on_create() noexcept;
    void on_command(int id);
    void on_activate(WPARAM state);
    void on_next_control(WPARAM which, LPARAM by_handle);
    void on_drop_files(HDROP drop);
    template <class Handler> void guarded(Handler handler) noexcept;

    void create_controls();
    void open_script(const std::filesystem::path& name);
    std::optional<std::wstring> fill_upper_box(const std::filesystem::path& name, std::string_view text);
    std::optional<std::string> box_bytes(HWND box, kelvadrin::Box which);
    std::optional<std::string> field_bytes(HWND field, HWND label);
    void set_working_text(std::string text);
    void report(std::wstring message);

    HWND window_{};
    HFONT font_{};
    HACCEL accelerators_{};
    HWND focused_{}; // gets the focus back when the window is activated again
    kelvadrin::win::FormScroller scroller_;
    std::string working_text_;
    std::wstring opened_folder_; // of the last script opened: where saving starts
    std::filesystem::path named_script_; // for open_when_shown
};
