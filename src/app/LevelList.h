// The window's side of a level: the list of its scripts (ListView1, a row a
// script with its tick and its counts), "Rückgängig" (Button6), the folder
// dialog and the error box that names a script. The level's rules decide
// (LevelController, reached through FormController); this only shows what
// they say and reports the user's clicks.
#pragma once

#include "LevelView.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace kelvadrin {

class LevelList : public QObject, public form::LevelView {
    Q_OBJECT

public:
    // The controls are the form's; `dialog_parent` gives the window a dialog shows over.
    LevelList(QTreeWidget& list, QPushButton& undo, std::function<QWidget*()> dialog_parent, QObject* parent);

    void show_scripts(std::vector<form::ScriptRow> rows) override;
    void show_script(std::size_t row, const form::ScriptRow& script) override;
    void choose_row(std::size_t row) override;
    void enable_undo(bool enabled) override;
    std::optional<form::FileChoice> ask_folder_to_open() override;

    // Tests answer the folder dialog in the user's place: a folder, or
    // nothing to cancel. Returns the previous answer; an empty one brings
    // the dialog back.
    using Answer = std::function<std::optional<QString>()>;
    static Answer set_answer(Answer answer);

signals:
    // The user clicked a row, or its tick box.
    void chosen(std::size_t row);
    void ticked(std::size_t row, bool ticked);
    // The list was shown or hidden: the form makes room for it.
    void shown(bool shown);

private:
    void fill(QTreeWidgetItem& item, const form::ScriptRow& script);
    void item_changed(QTreeWidgetItem* item);

    QTreeWidget& list_;
    QPushButton& undo_;
    std::function<QWidget*()> dialog_parent_;
    bool filling_ = false; // the rules' own changes are not the user's
};

// A folder as the rules take it: its path, and its name as the user sees it.
[[nodiscard]] form::FileChoice folder_choice(const QString& name);

} // namespace kelvadrin
