// A level in the Win32 window, on copies of the made-up level folder: the
// folder dialog, the list's rows and ticks reaching the rules,
// "Rückgängig", and closing a level moved and not saved.
#include "FormLayout.h"
#include "FormTest.h"
#include "LevelList.h"
#include "Resources.h"

#include <commctrl.h>

#include <filesystem>

namespace kelvadrin::win::test {
namespace {

namespace fs = std::filesystem;
using kelvadrin::test::file_contents;

class Level : public FolderFormTest {
protected:
    fs::path level_ = folder_ / "Tannenfeld";
    std::deque<bool> yes_; // the user's answers to the next questions

    void SetUp() override
    {
        FolderFormTest::SetUp();
        fs::copy(fs::path(KELVADRIN_LEVEL_FIXTURE), level_, fs::copy_options::recursive);
        set_question_sink([this](const std::wstring&, const std::wstring& question) {
            questions_.push_back(question);
            const bool yes = !yes_.empty() && yes_.front();
            if (!yes_.empty())
                yes_.pop_front();
            return yes;
        });
        LevelList::set_answer([this] { return std::optional(level_.wstring()); });
        set_offsets(L"100", L"0", L"50");
    }
    void TearDown() override
    {
        LevelList::set_answer({});
        FolderFormTest::TearDown();
    }

    std::string fixture(const std::string& name) const
    {
        return file_contents(fs::path(KELVADRIN_LEVEL_FIXTURE) / name);
    }
    std::string in_level(const std::string& name) const { return file_contents(level_ / name); }

    std::wstring cell(int row, int column) const
    {
        wchar_t text[512] = {};
        ListView_GetItemText(form_->ListView1, row, column, text, 512);
        return text;
    }
    // The row's tick box: 0 none, 1 empty, 2 ticked.
    UINT tick_image(int row) const
    {
        return ListView_GetItemState(form_->ListView1, row, LVIS_STATEIMAGEMASK) >> 12;
    }
    bool row_ticked(int row) const { return tick_image(row) == 2; }
    int width() const
    {
        RECT outer{};
        GetWindowRect(form_->handle(), &outer);
        return outer.right - outer.left;
    }
};

// The list shows only with a level, right of the boxes, which keep their
// places; a single script opened takes it away again.
TEST_F(Level, ListOnlyWithALevel)
{
    EXPECT_FALSE(IsWindowVisible(form_->ListView1));
    EXPECT_FALSE(IsWindowEnabled(form_->Button6));
    const int before = width();
    click(form_->Button5);
    ASSERT_TRUE(errors_.empty()) << to_utf8(errors_.front());
    EXPECT_TRUE(IsWindowVisible(form_->ListView1));
    ASSERT_EQ(ListView_GetItemCount(form_->ListView1), 7);
    EXPECT_GT(width(), before);
    EXPECT_EQ(cell(0, 0), L"GameModes/conquest/16/GamePlayObjects.con");
    EXPECT_EQ(cell(0, 1), L"3 Objekte, 4 Punkte des Kampfgebiets");
    EXPECT_EQ(cell(3, 1), L"nichts zu verschieben");
    EXPECT_EQ(bytes_of(form_->Memo1), fixture("GameModes/conquest/16/GamePlayObjects.con"));
    EXPECT_EQ(ListView_GetNextItem(form_->ListView1, -1, LVNI_SELECTED), 0);
    form_->open_when_shown(level_ / "Init.con");
    pump();
    EXPECT_FALSE(IsWindowVisible(form_->ListView1));
    EXPECT_EQ(width(), before);
}

// A row chosen fills the boxes; a tick taken off keeps its script out of
// "Start", and a row that places nothing has no tick to take.
TEST_F(Level, RowsAndTicksReachTheRules)
{
    form_->open_when_shown(level_);
    pump();
    ASSERT_EQ(ListView_GetItemCount(form_->ListView1), 7);
    ListView_SetItemState(form_->ListView1, 6, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    pump();
    EXPECT_EQ(bytes_of(form_->Memo1), fixture("StaticObjects.con"));
    EXPECT_EQ(tick_image(3), 0U);
    ListView_SetCheckState(form_->ListView1, 6, FALSE);
    pump();
    click(form_->Button2);
    ASSERT_TRUE(errors_.empty()) << to_utf8(errors_.front());
    EXPECT_FALSE(row_ticked(6));
    EXPECT_EQ(cell(6, 1), L"4 Objekte");
    EXPECT_NE(cell(5, 1).find(L"verschoben"), std::wstring::npos) << to_utf8(cell(5, 1));
    EXPECT_EQ(bytes_of(form_->Memo2), "");
    ListView_SetCheckState(form_->ListView1, 6, TRUE);
    pump();
    EXPECT_EQ(cell(5, 1), L"2 Objekte, 2 Kl\u00E4nge");
}

// Saved, then put back: every byte as the fixture had it.
TEST_F(Level, UndoPutsTheLevelBack)
{
    click(form_->Button5);
    click(form_->Button2);
    yes_ = {true};
    click(form_->Button3);
    ASSERT_TRUE(errors_.empty()) << to_utf8(errors_.front());
    ASSERT_EQ(questions_.size(), 1U);
    EXPECT_NE(in_level("StaticObjects.con"), fixture("StaticObjects.con"));
    EXPECT_TRUE(IsWindowEnabled(form_->Button6));
    yes_ = {true};
    click(form_->Button6);
    ASSERT_TRUE(errors_.empty()) << to_utf8(errors_.front());
    EXPECT_EQ(
        questions_.back(), L"Die 6 gespeicherten Skripte wieder so speichern, wie sie ge\u00F6ffnet wurden?");
    for (const char* name : {"Sounds.con", "StaticObjects.con", "Overgrowth.con"})
        EXPECT_EQ(in_level(name), fixture(name)) << name;
    EXPECT_FALSE(IsWindowEnabled(form_->Button6));
}

// The map shows every script as a layer, which its list hides and shows
// again; a hidden script's objects in the area still count.
TEST_F(Level, LayerHiddenAndShown)
{
    click(form_->Button5);
    click(form_->Button4);
    MapWindow* map = form_->map_window();
    ASSERT_NE(map, nullptr);
    const HWND layers = map->layer_list();
    ASSERT_EQ(ListView_GetItemCount(layers), 7);
    EXPECT_TRUE(IsWindowVisible(layers));
    SendMessageW(form_->CheckBox1, BM_CLICK, 0, 0);
    set_window_text(form_->Edit7, L"-100000");
    set_window_text(form_->Edit8, L"-100000");
    set_window_text(form_->Edit9, L"100000");
    set_window_text(form_->Edit10, L"100000");
    pump();
    EXPECT_EQ(map->model().inside_count(), 18U);
    ListView_SetCheckState(layers, 6, FALSE);
    pump();
    EXPECT_TRUE(map->model().layers().layers()[6].hidden);
    EXPECT_EQ(map->model().inside_count(), 18U);
    EXPECT_EQ(ListView_GetCheckState(form_->ListView1, 6), TRUE); // the level's tick stays
    ListView_SetCheckState(layers, 6, TRUE);
    pump();
    EXPECT_FALSE(map->model().layers().layers()[6].hidden);
}

// Closing with a level moved and not saved asks; "Nein" keeps the window.
TEST_F(Level, ClosingAMovedLevelAsks)
{
    click(form_->Button5);
    click(form_->Button2);
    SendMessageW(form_->handle(), WM_CLOSE, 0, 0);
    pump();
    ASSERT_EQ(questions_.size(), 1U);
    EXPECT_EQ(questions_[0], L"Die verschobene Ebene ist nicht gespeichert. Trotzdem schlie\u00DFen?");
    EXPECT_TRUE(IsWindow(form_->handle()));
    EXPECT_EQ(in_level("StaticObjects.con"), fixture("StaticObjects.con"));
}

} // namespace
} // namespace kelvadrin::win::test
