#include "ScriptDialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace kelvadrin {
namespace {

ScriptDialog::Answer& scripted_answer()
{
    static ScriptDialog::Answer answer;
    return answer;
}

} // namespace

ScriptDialog::ScriptDialog(Purpose purpose, QObject* parent)
    : QObject(parent)
    , purpose_(purpose)
{
}

void ScriptDialog::configure(QFileDialog& dialog) const
{
    dialog.setAcceptMode(purpose_ == Purpose::open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString());
    dialog.setNameFilter(name_filter);
    dialog.selectNameFilter(selected_name_filter_);
    // The pattern the dialog starts with is only a filter; a confirmed path
    // also brings the dialog back to its folder.
    if (!start_folder_.isEmpty())
        dialog.setDirectory(start_folder_);
    else if (QFileInfo(file_name_).isAbsolute())
        dialog.selectFile(file_name_);
}

bool ScriptDialog::execute(QWidget* parent, const QString& start_folder)
{
    // Must be stored before configure() runs, which uses it only while file_name_ is not an
    // absolute path, as with the initial "*.con".
    start_folder_ = start_folder;
    std::optional<QString> chosen;
    if (const Answer& answer = scripted_answer()) {
        chosen = answer(*this);
    } else {
        QFileDialog dialog(parent);
        configure(dialog);
        dialog.setWindowModality(Qt::ApplicationModal);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            chosen = dialog.selectedFiles().constFirst();
            // The filter is kept only on acceptance; cancelling leaves the earlier one.
            selected_name_filter_ = dialog.selectedNameFilter();
        }
    }
    if (!chosen)
        return false;
    file_name_ = *chosen;
    return true;
}

ScriptDialog::Answer ScriptDialog::set_answer(Answer answer)
{
    // The previous callback goes back to the caller, who can put it in place again.
    return std::exchange(scripted_answer(), std::move(answer));
}

} // namespace kelvadrin
