// A text box of our own for a script, as a window class: the model
// (kelvadrin_text) holds the bytes and their lines, and the window draws only
// the lines in view, each byte as one character of the system's code page
// (of Windows-1252 where that code page has characters of two bytes, or
// where the owner chooses it), with a margin of line numbers and the marks on
// lines. Keys, mouse, wheel, the system caret, input methods, the clipboard
// and the system's Find dialog (Ctrl+F, F3) behave as in an edit control.
//
// Like an edit control, a window of the class made with CreateWindowExW
// owns its TextView, answers WM_SETTEXT, WM_GETTEXT, WM_SETFONT, EM_SETSEL,
// EM_GETSEL, EM_REPLACESEL, EM_GETLINECOUNT, EM_LINEFROMCHAR, EM_LINEINDEX,
// EM_GETFIRSTVISIBLELINE, EM_SCROLLCARET, EM_SETLIMITTEXT, EM_GETLIMITTEXT,
// WM_COPY, WM_CUT, WM_PASTE, WM_CLEAR and WM_UNDO (offsets in characters,
// which are its bytes), and tells its parent EN_CHANGE after every change of
// its text since it was made. It takes no dropped files: they go to the
// parent that takes them.
#pragma once

#include "BoxMenu.h"
#include "CharacterTable.h"
#include "TextModel.h"
#include "TextSearch.h"

#include <windows.h>
// after windows.h, which it needs
#include <commdlg.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvadrin::win {

class TextView {
public:
    static constexpr wchar_t class_name[] = L"KelvadrinTextView";

    // Registers the window class, once; throws std::system_error.
    static void register_class();
    // The view of a window of the class; null for any other window.
    [[nodiscard]] static TextView* of(HWND window) noexcept;
    // Keyboard input for the Find dialog, before the message loop
    // dispatches it. True when the message was the dialog's.
    static bool translate(MSG& message) noexcept;

    // The bytes of each character: the system's code page's when it has one
    // byte a character, Windows-1252's otherwise.
    [[nodiscard]] static text::CharacterTable system_characters();
    void set_characters(const text::CharacterTable& characters);

    [[nodiscard]] HWND handle() const noexcept { return window_; }
    [[nodiscard]] const text::TextModel& model() const noexcept { return model_; }
    [[nodiscard]] const text::CharacterTable& characters() const noexcept { return characters_; }

    [[nodiscard]] std::string_view bytes() const noexcept { return model_.bytes(); }
    // The whole text replaced, as a file or "Start" fills a box: no undo, no
    // marks, the caret at the start. False when the memory for it cannot be
    // had; the box keeps its text.
    bool set_bytes(std::string_view bytes);
    bool take_bytes(std::string&& bytes); // as set_bytes, without a copy
    [[nodiscard]] std::wstring text() const;

    void put_caret_on_line(std::size_t line);
    void select_line(std::size_t line);
    void set_caret(std::size_t offset, bool extend = false);
    void select(text::Range range);
    void set_marks(text::Mark kind, std::vector<std::size_t> lines);
    [[nodiscard]] std::size_t first_visible_line() const noexcept { return first_line_; }
    [[nodiscard]] std::size_t visible_lines() const noexcept;
    // A character's box, and the offset nearest to a point, in client coordinates.
    [[nodiscard]] RECT character_rect(std::size_t offset) const;
    [[nodiscard]] std::size_t offset_at(POINT point) const;

    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();
    void erase_selection();
    void select_all();
    // Characters inserted in place of the selection as pasting does; false
    // when refused (a character the table lacks, or no memory).
    bool insert(std::wstring_view characters);
    // Ctrl+F: the system's Find dialog, over the box.
    void show_search();
    bool find(const std::wstring& needle, text::Direction direction, bool match_case = false);

    // A character typed or pasted that the table has no byte for: nothing
    // was inserted. `line` is where the caret is (zero-based).
    std::function<void(std::size_t line, char32_t character)> on_unmappable;

private:
    explicit TextView(HWND window);
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);

    bool set_bytes_as(bool taken); // what follows a fill
    void edited(bool taken);
    void moved();
    bool insert_typed(std::wstring_view typed, text::EditKind kind);
    void on_key(WPARAM key);
    void on_char(wchar_t character);
    void on_mouse_down(POINT at, bool extend);
    void on_mouse_move(POINT at);
    void on_scroll(int bar, int request);
    void on_wheel(int delta, bool horizontal);
    void on_context_menu(POINT at);
    void on_find_message(const FINDREPLACEW& find);
    void move_find_dialog_off_selection() const;
    void set_font(HFONT font);
    void paint(HDC dc, const RECT& area) const;
    void paint_line(HDC dc, std::size_t line, int y, const RECT& client) const;
    void paint_margin(HDC dc, const RECT& client) const;
    void update_scroll_bars();
    void set_scroll_bar(int bar, int most, int page, int position);
    void scroll_to(std::size_t first_line, int left);
    void ensure_caret_visible();
    void place_caret() const;
    [[nodiscard]] int margin_width() const;
    [[nodiscard]] int text_left() const;
    [[nodiscard]] int x_of(std::size_t offset) const;
    void notify_parent(WORD notification) const;

    HWND window_;
    text::TextModel model_;
    text::CharacterTable characters_;
    HFONT given_font_{}; // WM_GETFONT's, the owner's
    HFONT font_{}; // ours: fixed pitch, of the given font's height
    int line_height_ = 16;
    int char_width_ = 8;
    int ascent_ = 12;
    std::size_t first_line_ = 0;
    int left_ = 0; // pixels scrolled to the right
    std::size_t longest_line_ = 0;
    struct ScrollBar {
        int most = -1, page = -1, position = -1;
    };
    ScrollBar vertical_, horizontal_; // as last set
    std::uint64_t measured_revision_ = ~0ULL;
    int wheel_rest_ = 0; // of a wheel's turn that scrolled no line yet
    wchar_t high_surrogate_ = 0;
    bool selecting_lines_ = false;
    std::size_t first_selected_line_ = 0;
    POINT last_mouse_{};
    LONG last_double_click_ = 0;
    // The Find dialog's settings, which it holds while it is open.
    FINDREPLACEW find_{};
    std::wstring find_text_ = std::wstring(256, L'\0');
    std::wstring last_needle_;
};

} // namespace kelvadrin::win
