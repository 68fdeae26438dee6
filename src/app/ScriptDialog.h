// The open and save dialogs of the window. Each remembers the name the user
// last confirmed and the filter last chosen, and opens with them.
#pragma once

#include "AnsiText.h"
#include "FormTexts.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

namespace kelvadrin {

class ScriptDialog : public QObject {
    Q_OBJECT

public:
    enum class Purpose { open, save };

    static inline const QString initial_file_name = from_utf8(script_pattern);
    static inline const QString name_filter = from_utf8(script_filter_name);

    ScriptDialog(Purpose purpose, QObject* parent);

    QString file_name() const { return file_name_; }

    // Shows the dialog modally; true when the user confirmed a file, whose
    // full path file_name() then gives. With a `start_folder` it starts there
    // with no name, else with the name last confirmed.
    bool execute(QWidget* parent, const QString& start_folder = {});

    // The dialog's settings: saving asks before replacing a file, no
    // default suffix, a typed name need not exist, a single file.
    void configure(QFileDialog& dialog) const;

    // Tests answer in place of the user: a file name, or nothing to cancel.
    using Answer = std::function<std::optional<QString>(const ScriptDialog& dialog)>;
    static Answer set_answer(Answer answer);

private:
    Purpose purpose_;
    QString file_name_ = initial_file_name;
    QString selected_name_filter_ = name_filter;
    QString start_folder_;
};

} // namespace kelvadrin
