#include "LevelList.h"

#include "AnsiText.h"

#include <commctrl.h>
#include <shobjidl.h>

#include <utility>

namespace kelvadrin::win {
namespace {

LevelList::Answer& scripted_answer()
{
    static LevelList::Answer answer;
    return answer;
}

// The row's tick, as the list-view's state image holds it.
bool checked(HWND list, int row)
{
    return ((ListView_GetItemState(list, row, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1;
}

void set_text(HWND list, int row, int column, const std::string& utf8)
{
    std::wstring text = from_utf8(utf8);
    ListView_SetItemText(list, row, column, text.data());
}

// The system's folder dialog; nothing when the user cancelled or it failed.
std::optional<std::wstring> ask_folder(HWND owner)
{
    IFileOpenDialog* dialog = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
            reinterpret_cast<void**>(&dialog))))
        return std::nullopt;
    std::optional<std::wstring> chosen;
    FILEOPENDIALOGOPTIONS options = 0;
    IShellItem* item = nullptr;
    PWSTR path = nullptr;
    if (SUCCEEDED(dialog->GetOptions(&options))
        && SUCCEEDED(dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST))
        && SUCCEEDED(dialog->SetTitle(L"Ordner \u00F6ffnen")) && SUCCEEDED(dialog->Show(owner))
        && SUCCEEDED(dialog->GetResult(&item)) && SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
        chosen = path;
    }
    if (path != nullptr)
        CoTaskMemFree(path);
    if (item != nullptr)
        item->Release();
    dialog->Release();
    return chosen;
}

} // namespace

void LevelList::attach(HWND list, HWND undo, Owner owner)
{
    list_ = list;
    undo_ = undo;
    owner_ = std::move(owner);
    // A script's name cut short unfolds under the pointer.
    ListView_SetExtendedListViewStyle(
        list_, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    RECT area{};
    GetClientRect(list_, &area);
    std::wstring name = L"Skript", counts = L"Objekte";
    column.pszText = name.data();
    column.cx = (area.right - area.left) / 2;
    ListView_InsertColumn(list_, 0, &column);
    column.pszText = counts.data();
    column.cx = (area.right - area.left) - column.cx;
    ListView_InsertColumn(list_, 1, &column);
    EnableWindow(undo_, FALSE);
}

void LevelList::fill(std::size_t row, const form::ScriptRow& script, bool added)
{
    const int at = static_cast<int>(row);
    if (added) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = at;
        std::wstring name = from_utf8(script.name);
        item.pszText = name.data();
        ListView_InsertItem(list_, &item);
    } else {
        set_text(list_, at, 0, script.name);
    }
    set_text(list_, at, 1, script.counts);
    // A greyed tick has no tick box at all: the list-view has none greyed.
    const UINT image = script.tickable ? INDEXTOSTATEIMAGEMASK(script.ticked ? 2 : 1) : 0;
    ListView_SetItemState(list_, at, image, LVIS_STATEIMAGEMASK);
    tickable_[row] = script.tickable;
}

// Rows of the same level are filled in place, keeping the scroll position.
void LevelList::show_scripts(std::vector<form::ScriptRow> rows)
{
    const bool was_shown = IsWindowVisible(list_) != FALSE;
    filling_ = true;
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    const bool same = static_cast<std::size_t>(ListView_GetItemCount(list_)) == rows.size();
    if (!same)
        ListView_DeleteAllItems(list_);
    tickable_.assign(rows.size(), false);
    for (std::size_t i = 0; i < rows.size(); ++i)
        fill(i, rows[i], !same);
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
    filling_ = false;
    ShowWindow(list_, rows.empty() ? SW_HIDE : SW_SHOWNA);
    if (was_shown != !rows.empty() && owner_.shown)
        owner_.shown(!rows.empty());
}

void LevelList::show_script(std::size_t row, const form::ScriptRow& script)
{
    if (row >= tickable_.size())
        return;
    filling_ = true;
    fill(row, script, false);
    filling_ = false;
}

void LevelList::choose_row(std::size_t row)
{
    filling_ = true;
    const int at = static_cast<int>(row);
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(list_, at, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list_, at, FALSE);
    filling_ = false;
}

void LevelList::enable_undo(bool enabled)
{
    EnableWindow(undo_, enabled ? TRUE : FALSE);
}

std::optional<form::FileChoice> LevelList::ask_folder_to_open()
{
    std::optional<std::wstring> chosen;
    if (const Answer& answer = scripted_answer())
        chosen = answer();
    else
        owner_.modally([&](HWND owner) { chosen = ask_folder(owner); });
    if (!chosen)
        return std::nullopt;
    return form::FileChoice{*chosen, to_utf8(*chosen)};
}

// A row selected is the user's choice; a tick changed, the user's tick. A
// row without a tick box keeps none.
void LevelList::on_notify(const NMHDR& header)
{
    if (filling_ || header.code != LVN_ITEMCHANGED)
        return;
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    if (change.iItem < 0 || static_cast<std::size_t>(change.iItem) >= tickable_.size()
        || !(change.uChanged & LVIF_STATE))
        return;
    const auto row = static_cast<std::size_t>(change.iItem);
    const UINT old_image = change.uOldState & LVIS_STATEIMAGEMASK;
    const UINT new_image = change.uNewState & LVIS_STATEIMAGEMASK;
    if (old_image != new_image && old_image != 0 && new_image != 0) {
        if (tickable_[row] && owner_.ticked)
            owner_.ticked(row, checked(list_, change.iItem));
        return;
    }
    if ((change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED) && owner_.chosen)
        owner_.chosen(row);
}

LevelList::Answer LevelList::set_answer(Answer answer)
{
    return std::exchange(scripted_answer(), std::move(answer));
}

} // namespace kelvadrin::win
