/*
 * Tests a TextView by itself, as a child of a plain parent window instead of the form. The fixture
 * builds both windows anew for each test and gives the view fixed Windows-1252 characters, so that
 * results do not hang on the system's code page. Keys, characters and mouse clicks are sent to the
 * view as window messages, other steps call its methods, and the outcome is read from its model,
 * the clipboard or the painted pixels. The tests use the real keyboard focus, clipboard and Find
 * dialog, so they need a desktop session.
 */
#include "TextView.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace kelvadrin::win::test {
namespace {

// Passed as the child's menu handle on creation, it comes back in the low word of WM_COMMAND,
// which is how the parent knows the view's reports.
constexpr int view_id = 101;

// A window that holds a view, as the form holds its boxes, and counts the
// changes the view reports.
class TextViewTest : public testing::Test {
public:
    HWND parent_{};
    HWND window_{};
    TextView* view_ = nullptr;
    // Static because the window procedure is a plain callback with no fixture at hand. It
    // therefore outlives a test, and SetUp sets it back to 0.
    inline static int changes_ = 0;

    static LRESULT CALLBACK parent_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
    {
        if (message == WM_COMMAND && LOWORD(wparam) == view_id && HIWORD(wparam) == EN_CHANGE)
            ++changes_;
        return DefWindowProcW(window, message, wparam, lparam);
    }

    void SetUp() override
    {
        TextView::register_class();
        WNDCLASSW holder{};
        holder.lpfnWndProc = parent_procedure;
        holder.hInstance = GetModuleHandleW(nullptr);
        holder.lpszClassName = L"TextViewTestParent";
        // From the second test on the class already exists and this call fails, which leaves the
        // first registration in use; hence the result is not checked.
        RegisterClassW(&holder);
        parent_ = CreateWindowExW(0, L"TextViewTestParent", L"Text view", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
            40, 40, 480, 380, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        window_ = CreateWindowExW(WS_EX_CLIENTEDGE, TextView::class_name, L"Memo1\r\n",
            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, 8, 8, 440, 300, parent_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(view_id)), GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        view_ = TextView::of(window_);
        ASSERT_NE(view_, nullptr);
        // Windows-1252 with its letters' cases, whatever the system's code page.
        std::wstring lower(text::windows_1252().begin(), text::windows_1252().end());
        // Lowering works in place, one unit for one, so each entry keeps its index: the entry for
        // "B" becomes "b". This is what lets a search for "bunk" find "Bunker".
        CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
        text::ByteCharacters folded{};
        std::copy(lower.begin(), lower.end(), folded.begin());
        view_->set_characters({text::windows_1252(), folded});
        SetFocus(window_);
        pump();
        // Must come last, so that reports sent while the window is being set up do not count in a
        // test.
        changes_ = 0;
    }

    void TearDown() override
    {
        // The child window goes with its parent, so window_ is no longer valid after this.
        DestroyWindow(parent_);
        pump();
    }

    // The window's place once the window manager has done with it: under a
    // real one (X under wine) a top-level window's placement arrives later
    // than the call that asked for it.
    static RECT settled(HWND window)
    {
        RECT last{};
        GetWindowRect(window, &last);
        // The place counts as settled after five equal readings in a row, about 10 ms apart; a
        // move starts the count again. After 250 tries, some 2.5 seconds, the last reading is
        // returned as it is.
        for (int steady = 0, tries = 0; steady < 5 && tries < 250; ++tries) {
            pump();
            Sleep(10);
            RECT now{};
            GetWindowRect(window, &now);
            steady = EqualRect(&now, &last) ? steady + 1 : 0;
            last = now;
        }
        return last;
    }

    static void pump()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // A message that translate has taken must not be dispatched as well, or it would be
            // handled twice.
            if (!TextView::translate(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }

    // A key pressed with Ctrl and Shift as given, as the keyboard sends it.
    void press(WPARAM key, bool control = false, bool shift = false)
    {
        // A sent message does not change the key state, so Ctrl and Shift are written into the
        // thread's own table, where 0x80 means held down. They are released again before the queue
        // is pumped, so that later messages do not see them.
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        // Sent directly, the key never passes through TranslateMessage, so no WM_CHAR follows it.
        // Backspace, for one, has to work from WM_KEYDOWN alone.
        SendMessageW(window_, WM_KEYDOWN, key, 1);
        // Bits 30 and 31 are set as for a real release: the key was down and is now going up. The
        // low word is the repeat count of 1.
        SendMessageW(window_, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
        keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
        pump();
    }

    void type(std::wstring_view characters)
    {
        // One message goes out for each UTF-16 unit, so a character above U+FFFF arrives as two
        // halves.
        for (const wchar_t c : characters)
            SendMessageW(window_, WM_CHAR, c, 1);
        pump();
    }

    std::string bytes() const { return std::string(view_->bytes()); }

    static LPARAM at(POINT point) { return MAKELPARAM(point.x, point.y); }
    // A client point one pixel inside the character's left edge and halfway down its line, so that
    // a click there puts the caret before the character and not after it.
    POINT before(std::size_t offset) const
    {
        const RECT box = view_->character_rect(offset);
        return {box.left + 1, (box.top + box.bottom) / 2};
    }

    // Gives an empty string if the clipboard cannot be opened or holds no text. The handle belongs
    // to the clipboard, so the text is copied and the memory unlocked but not freed.
    static std::wstring clipboard()
    {
        std::wstring text;
        if (OpenClipboard(nullptr)) {
            if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                text = static_cast<const wchar_t*>(GlobalLock(data));
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        return text;
    }

    static void set_clipboard(const std::wstring& text)
    {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        // The clipboard asks for movable memory, and the extra character is the closing zero. Once
        // SetClipboardData succeeds the system owns the block, so it is not freed here.
        const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(data)));
        GlobalUnlock(data);
        SetClipboardData(CF_UNICODETEXT, data);
        CloseClipboard();
    }
};

TEST_F(TextViewTest, HoldsItsWindowTextAsAnEditControlDoes)
{
    EXPECT_EQ(bytes(), "Memo1\r\n");
    ASSERT_TRUE(SetWindowTextW(window_, L"K\u00E4se \u20AC"));
    EXPECT_EQ(bytes(), "K\xE4se \x80");
    // Six characters and also six bytes, as the euro sign is the single byte 0x80.
    EXPECT_EQ(GetWindowTextLengthW(window_), 6);
    wchar_t back[16] = {};
    GetWindowTextW(window_, back, 16);
    EXPECT_EQ(std::wstring(back), L"K\u00E4se \u20AC");
    // Setting a text reports one change, however many characters it has.
    EXPECT_EQ(changes_, 1);
    // Tabbing into a box selects it all, as the form's dialog keys ask.
    SendMessageW(window_, EM_SETSEL, 0, -1);
    EXPECT_EQ(view_->model().selection(), (text::Range{0, 6}));
}

TEST_F(TextViewTest, Typing)
{
    // The keys receive the fixture as an argument, since the lambdas in the table capture nothing.
    // Caret positions are byte offsets in which a line break counts as two: Enter at 1 in "AB"
    // leaves the caret at 3.
    struct Case {
        const char* name;
        std::string text;
        std::size_t caret;
        std::function<void(TextViewTest&)> keys;
        std::string after;
        std::size_t caret_after;
    };
    const Case cases[] = {
        {"letters", "AB", 1, [](TextViewTest& t) { t.type(L"xyz"); }, "AxyzB", 4},
        {"Enter breaks the line", "AB", 1, [](TextViewTest& t) { t.type(L"\r"); }, "A\r\nB", 3},
        {"Backspace over a break", "A\r\nB", 3, [](TextViewTest& t) { t.press(VK_BACK); }, "AB", 1},
        {"Tab and Escape are not typed", "AB", 1, [](TextViewTest& t) { t.type(L"\t\x1B"); }, "AB", 1},
        {"Shift+Left selects what is typed over", "ABC", 3,
            [](TextViewTest& t) {
                // Two steps left from 3 select "BC", which the typed "x" replaces.
                t.press(VK_LEFT, false, true);
                t.press(VK_LEFT, false, true);
                t.type(L"x");
            },
            "Ax", 2},
        {"Ctrl+End", "AB\r\nCD", 0,
            [](TextViewTest& t) {
                t.press(VK_END, true);
                t.type(L"!");
            },
            "AB\r\nCD!", 7},
        {"Down keeps the column", "AB\r\nCD", 1,
            [](TextViewTest& t) {
                // The second line starts at 4, so column 1 is offset 5, and the typed character
                // moves the caret to 6.
                t.press(VK_DOWN);
                t.type(L"!");
            },
            "AB\r\nC!D", 6},
        {"Ctrl+Z undoes the run typed", "AB", 1,
            [](TextViewTest& t) {
                // Both letters form one step of undo, so a single Ctrl+Z removes them.
                t.type(L"xy");
                t.press('Z', true);
            },
            "AB", 1},
        {"Ctrl+Y redoes", "AB", 1,
            [](TextViewTest& t) {
                t.type(L"xy");
                t.press('Z', true);
                t.press('Y', true);
            },
            "AxyB", 3},
        {"Ctrl+A and typing replace all", "AB\r\nCD", 0,
            [](TextViewTest& t) {
                t.press('A', true);
                t.type(L"x");
            },
            "x", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(view_->set_bytes(c.text));
        view_->set_caret(c.caret);
        c.keys(*this);
        EXPECT_EQ(bytes(), c.after);
        EXPECT_EQ(view_->model().caret(), c.caret_after);
    }
}

TEST_F(TextViewTest, ACharacterTheCodePageLacksIsRefused)
{
    ASSERT_TRUE(view_->set_bytes("A\r\nB"));
    view_->set_caret(4);
    std::vector<std::pair<std::size_t, char32_t>> refused;
    view_->on_unmappable
        = [&](std::size_t line, char32_t character) { refused.emplace_back(line, character); };
    changes_ = 0;
    // The second character comes as two messages but is refused once, under its full code point,
    // so the halves have to be joined before the view decides. The line reported counts from 0.
    type(L"\u03A9\U0001F600");
    EXPECT_EQ(refused, (std::vector<std::pair<std::size_t, char32_t>>{{1, 0x03A9}, {1, 0x1F600}}));
    EXPECT_EQ(bytes(), "A\r\nB");
    EXPECT_EQ(changes_, 0);
}

TEST_F(TextViewTest, CopiesAndPastesCharacters)
{
    ASSERT_TRUE(view_->set_bytes("K\xE4se \x80\r\nx"));
    // Eight bytes are the six characters of the line and its CR LF.
    view_->select({0, 8});
    press('C', true);
    EXPECT_EQ(clipboard(), L"K\u00E4se \u20AC\r\n");
    // A lone LF and a lone CR, to show that each becomes a full CR LF.
    set_clipboard(L"a\nb\rc");
    view_->set_caret(view_->bytes().size());
    press('V', true);
    // Pasted line breaks become CR LF, as a loaded file's do.
    EXPECT_EQ(bytes(), "K\xE4se \x80\r\nxa\r\nb\r\nc");
    view_->select({0, 1});
    press('X', true);
    EXPECT_EQ(clipboard(), L"K");
    EXPECT_EQ(bytes().substr(0, 3), "\xE4se");
}

TEST_F(TextViewTest, MouseSelects)
{
    ASSERT_TRUE(view_->set_bytes("Object.absolutePosition 1/2/3\r\nend\r\n"));
    // Offset 7 is just after "Object." and 23 is the end of "absolutePosition", so the click with
    // Shift extends the selection from the first caret over exactly that word.
    SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, at(before(7)));
    SendMessageW(window_, WM_LBUTTONUP, 0, at(before(7)));
    EXPECT_EQ(view_->model().caret(), 7U);
    SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at(before(23)));
    SendMessageW(window_, WM_LBUTTONUP, 0, at(before(23)));
    EXPECT_EQ(view_->model().selected(), "absolutePosition");
    // A double click takes the word under it and stops at the dot.
    SendMessageW(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, at(before(2)));
    SendMessageW(window_, WM_LBUTTONUP, 0, at(before(2)));
    EXPECT_EQ(view_->model().selected(), "Object");
    // In the margin of line numbers a click selects the line.
    const POINT margin{2, before(31).y};
    SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, at(margin));
    SendMessageW(window_, WM_LBUTTONUP, 0, at(margin));
    EXPECT_EQ(view_->model().selected(), "end\r\n");
}

TEST_F(TextViewTest, ScrollsToALine)
{
    std::string text;
    for (int i = 0; i < 10'000; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(view_->set_bytes(text));
    view_->put_caret_on_line(5000);
    EXPECT_EQ(view_->model().caret(), view_->model().line_start(5000));
    EXPECT_LE(view_->first_visible_line(), 5000U);
    EXPECT_GT(view_->first_visible_line() + view_->visible_lines(), 5000U);
    const std::size_t first = view_->first_visible_line();
    press(VK_NEXT);
    // Page Down moves the caret one line less than a page: with 20 visible lines it would go from
    // 5000 to 5019.
    EXPECT_EQ(view_->model().line_of(view_->model().caret()), 5000 + view_->visible_lines() - 1);
    EXPECT_GT(view_->first_visible_line(), first);
    // The wheel scrolls the view, not the caret.
    const std::size_t caret = view_->model().caret();
    const std::size_t top = view_->first_visible_line();
    // The lines per notch are a setting of the user's system, so the test asks for it; 3 stands if
    // the call fails. A negative delta turns the wheel towards the user, which scrolls down.
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    SendMessageW(window_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), at({100, 100}));
    EXPECT_EQ(view_->first_visible_line(), top + lines);
    EXPECT_EQ(view_->model().caret(), caret);
    SCROLLINFO bar{sizeof bar, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(window_, SB_VERT, &bar);
    // The scroll bar counts in lines, so its position equals the first visible line.
    EXPECT_EQ(static_cast<std::size_t>(bar.nPos), top + lines);
    press(VK_HOME, true);
    EXPECT_EQ(view_->first_visible_line(), 0U);
}

TEST_F(TextViewTest, MarksShowInTheMarginAndTheLine)
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(view_->set_bytes(text));
    view_->set_marks(text::Mark::changed, {1});
    view_->set_marks(text::Mark::failing, {3});
    view_->set_caret(view_->model().line_start(10));
    RECT client{};
    GetClientRect(window_, &client);
    const HDC screen = GetDC(window_);
    const HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // one made to match it would have no colours.
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    SelectObject(dc, bitmap);
    // Painting into the bitmap keeps the pixels independent of whatever covers the window on the
    // screen.
    SendMessageW(window_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    const auto colour_at = [&](std::size_t line, int x) {
        const RECT box = view_->character_rect(view_->model().line_start(line));
        return GetPixel(dc, x, (box.top + box.bottom) / 2);
    };
    // Six pixels left of the text falls on the coloured stripe in the margin; three pixels from
    // the right edge lies beyond the short lines, where only the line's background shows.
    const int stripe = view_->character_rect(0).left - 6;
    const int beyond = client.right - 3;
    EXPECT_EQ(colour_at(1, beyond), RGB(0xD6, 0xEF, 0xD0));
    EXPECT_EQ(colour_at(3, beyond), RGB(0xF4, 0xC7, 0xC3));
    EXPECT_EQ(colour_at(2, beyond), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(colour_at(1, stripe), RGB(0x2E, 0x7D, 0x32));
    EXPECT_EQ(colour_at(3, stripe), RGB(0xC6, 0x28, 0x28));
    // The context goes first, since a bitmap cannot be deleted while it is selected into one.
    DeleteDC(dc);
    DeleteObject(bitmap);
    ReleaseDC(window_, screen);
    view_->set_caret(0);
    // A break typed at the very top pushes the marked lines down by one, and their marks go with
    // them: 1 becomes 2 and 3 becomes 4.
    type(L"\r");
    EXPECT_EQ(view_->model().marks(text::Mark::changed), std::vector<std::size_t>{2});
    EXPECT_EQ(view_->model().marks(text::Mark::failing), std::vector<std::size_t>{4});
}

TEST_F(TextViewTest, Searches)
{
    // "Bunker" starts at 15: eight bytes for the first line and seven for the second.
    ASSERT_TRUE(view_->set_bytes("bunker\r\ntower\r\nBunker 2\r\n"));
    EXPECT_TRUE(view_->find(L"bunk", text::Direction::forward));
    EXPECT_EQ(view_->model().selection(), (text::Range{0, 4}));
    EXPECT_TRUE(view_->find(L"bunk", text::Direction::forward));
    EXPECT_EQ(view_->model().selection(), (text::Range{15, 19})); // after the selection, in any case
    EXPECT_TRUE(view_->find(L"Bunk", text::Direction::backward, true));
    EXPECT_EQ(view_->model().selection(), (text::Range{15, 19})); // round the start, in its case only
    press(VK_F3); // again, forward
    // The match at 0 is in lower case, so F3 does not keep the case rule of the call before it.
    EXPECT_EQ(view_->model().selection(), (text::Range{0, 4}));
    EXPECT_FALSE(view_->find(L"castle", text::Direction::forward));
    // Ctrl+F opens the system's Find dialog; its "Find next" searches the view.
    press('F', true);
    // #32770 is the system's window class for dialogs. The Find dialog is modeless, so the key
    // press returns while it is still open.
    const HWND dialog = FindWindowW(L"#32770", nullptr);
    ASSERT_NE(dialog, nullptr);
    // Standing over what it finds, it moves off it. The window manager's own
    // placement of the new dialog comes first, or it would undo both moves.
    settled(dialog);
    RECT box{};
    GetWindowRect(window_, &box);
    // Laid over the view's top left corner, the dialog covers the lines where "tower" stands,
    // which gives it a reason to move.
    SetWindowPos(dialog, nullptr, box.left, box.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    settled(dialog);
    SetDlgItemTextW(dialog, 0x480 /* edt1, the text to find */, L"tower");
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    pump();
    EXPECT_EQ(view_->model().selected(), "tower");
    RECT found = view_->character_rect(view_->model().selection().begin);
    // The character's box is in client coordinates and the dialog's in screen coordinates; both
    // corners are mapped before the two are compared.
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&found), 2);
    const RECT shown = settled(dialog);
    RECT overlap{};
    EXPECT_FALSE(IntersectRect(&overlap, &shown, &found));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    pump();
}

} // namespace
} // namespace kelvadrin::win::test
