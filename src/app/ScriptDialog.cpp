#include "ScriptDialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace kelvadrin {
namespace {

ScriptDialog::Answer& scriptedAnswer()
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
    dialog.setAcceptMode(purpose_ == Purpose::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QString());
    dialog.setNameFilter(nameFilter);
    dialog.selectNameFilter(selectedNameFilter_);
    // The pattern the dialog starts with is only a filter; a confirmed path
    // also brings the dialog back to its folder.
    if (QFileInfo(fileName_).isAbsolute())
        dialog.selectFile(fileName_);
    else if (!start_folder_.isEmpty())
        dialog.setDirectory(start_folder_);
}

bool ScriptDialog::execute(QWidget* parent)
{
    std::optional<QString> chosen;
    if (const Answer& answer = scriptedAnswer()) {
        chosen = answer(*this);
    } else {
        QFileDialog dialog(parent);
        configure(dialog);
        dialog.setWindowModality(Qt::ApplicationModal);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            chosen = dialog.selectedFiles().constFirst();
            selectedNameFilter_ = dialog.selectedNameFilter();
        }
    }
    if (!chosen)
        return false;
    fileName_ = *chosen;
    return true;
}

ScriptDialog::Answer ScriptDialog::setAnswer(Answer answer)
{
    return std::exchange(scriptedAnswer(), std::move(answer));
}

} // namespace kelvadrin
