/*
 * Shows a level's scripts as rows of a tree widget and turns the user's clicks into signals that
 * carry row numbers. Changes flow in through the show and choose calls and flow out through
 * chosen, ticked and shown. The widget reports a programmatic change just like a click, so the
 * filling calls block its signals and raise filling_, and choose_row blocks the signals too. A row
 * number is the script's position in the vector last given to show_scripts.
 */
#include "LevelList.h"


#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace kelvadrin {
namespace {

LevelList::Answer& scripted_answer()
{
    static LevelList::Answer answer;
    return answer;
}

} // namespace

form::FileChoice folder_choice(const QString& name)
{
    // The first part is the path in the file system's encoding, the second is for display: on
    // Windows "C:/Maps" is shown as "C:\Maps".
    return {QFile::encodeName(name).toStdString(), QDir::toNativeSeparators(name).toStdString()};
}

LevelList::LevelList(
    QTreeWidget& list, QPushButton& undo, std::function<QWidget*()> dialog_parent, QObject* parent)
    : QObject(parent)
    , list_(list)
    , undo_(undo)
    , dialog_parent_(std::move(dialog_parent))
{
    list_.setColumnCount(2);
    list_.setHeaderLabels({QStringLiteral("Skript"), QStringLiteral("Objekte")});
    list_.setRootIsDecorated(false);
    list_.setUniformRowHeights(true);
    list_.setSelectionMode(QAbstractItemView::SingleSelection);
    list_.header()->setSectionResizeMode(0, QHeaderView::Interactive);
    list_.header()->setStretchLastSection(true);
    list_.hide();
    undo_.setEnabled(false);
    connect(&list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The current item becomes null when the list loses its rows, and that is no choice of the
        // user's.
        if (!filling_ && item != nullptr)
            emit chosen(static_cast<std::size_t>(list_.indexOfTopLevelItem(item)));
    });
    connect(&list_, &QTreeWidget::itemChanged, this, &LevelList::item_changed);
}

void LevelList::fill(QTreeWidgetItem& item, const form::ScriptRow& script)
{
    item.setText(0, QString::fromStdString(script.name));
    item.setToolTip(0, QString::fromStdString(script.name));
    item.setText(1, QString::fromStdString(script.counts));
    item.setToolTip(1, QString::fromStdString(script.counts));
    item.setCheckState(0, script.ticked ? Qt::Checked : Qt::Unchecked);
    // The flags are set anew rather than added to, because a reused row may have been tickable
    // before. Without ItemIsUserCheckable the tick box still shows but ignores clicks.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (script.tickable)
        flags |= Qt::ItemIsUserCheckable;
    item.setFlags(flags);
}

void LevelList::item_changed(QTreeWidgetItem* item)
{
    if (filling_ || item == nullptr)
        return;
    const auto row = static_cast<std::size_t>(list_.indexOfTopLevelItem(item));
    emit ticked(row, item->checkState(0) == Qt::Checked);
}

// Rows of the same level are filled in place: a tick that leads here is
// still being handled by its row, which must not go, and the list keeps its
// scroll position.
void LevelList::show_scripts(std::vector<form::ScriptRow> rows)
{
    // isHidden() tells whether the list itself was hidden, whereas isVisible() would also be false
    // while its window is not yet shown.
    const bool was_shown = !list_.isHidden();
    {
        const QSignalBlocker quiet(list_);
        filling_ = true;
        // Only a different number of rows rebuilds the list; going from 3 scripts to 3 others
        // rewrites the texts of the same items.
        if (static_cast<std::size_t>(list_.topLevelItemCount()) != rows.size()) {
            list_.clear();
            QList<QTreeWidgetItem*> items;
            for (std::size_t i = 0; i < rows.size(); ++i)
                items << new QTreeWidgetItem;
            list_.addTopLevelItems(items);
        }
        for (std::size_t i = 0; i < rows.size(); ++i)
            fill(*list_.topLevelItem(static_cast<int>(i)), rows[i]);
        filling_ = false;
    }
    // The names as wide as they need, but the counts keep some room.
    list_.resizeColumnToContents(0);
    // The name column gets at most three fifths of the list: at a width of 500 a name needing 420
    // is cut to 300, leaving 200 for the counts.
    list_.setColumnWidth(0, std::min(list_.columnWidth(0), list_.width() * 3 / 5));
    list_.viewport()->update();
    list_.setHidden(rows.empty());
    // Reported only when the visibility flips, so refilling a list that stays shown does not make
    // the form lay itself out again.
    if (was_shown != !rows.empty())
        emit shown(!rows.empty());
}

void LevelList::show_script(std::size_t row, const form::ScriptRow& script)
{
    // topLevelItem() gives null for a row outside the list, and such a call changes nothing.
    if (QTreeWidgetItem* item = list_.topLevelItem(static_cast<int>(row))) {
        const QSignalBlocker quiet(list_);
        filling_ = true;
        fill(*item, script);
        filling_ = false;
        list_.viewport()->update();
    }
}

void LevelList::choose_row(std::size_t row)
{
    if (QTreeWidgetItem* item = list_.topLevelItem(static_cast<int>(row))) {
        // Without the blocker this choice would come back as chosen, as if the user had clicked
        // the row.
        const QSignalBlocker quiet(list_);
        list_.setCurrentItem(item);
        list_.scrollToItem(item);
        list_.viewport()->update();
    }
}

void LevelList::enable_undo(bool enabled)
{
    undo_.setEnabled(enabled);
}

std::optional<form::FileChoice> LevelList::ask_folder_to_open()
{
    std::optional<QString> chosen;
    if (const Answer& answer = scripted_answer()) {
        chosen = answer();
    } else {
        const QString folder = QFileDialog::getExistingDirectory(
            dialog_parent_(), QStringLiteral("Ordner öffnen"), QString(), QFileDialog::ShowDirsOnly);
        // The dialog returns an empty name when cancelled, which becomes nullopt here, the same as
        // a scripted answer that holds nothing.
        if (!folder.isEmpty())
            chosen = folder;
    }
    if (!chosen)
        return std::nullopt;
    return folder_choice(*chosen);
}

LevelList::Answer LevelList::set_answer(Answer answer)
{
    return std::exchange(scripted_answer(), std::move(answer));
}

} // namespace kelvadrin
