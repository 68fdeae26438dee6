#pragma once

#include "OpenedScript.h"
#include "ScriptDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

// The main window. Its controls come from the stored layout (Unit1.ui), one
// field each, which the form owns; the three handlers are the only ways into
// the program's work.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    QPushButton* Button1;
    QPushButton* Button2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit3;
    QLabel* Label3;
    QPlainTextEdit* Memo1;
    kelvadrin::ScriptDialog* OpenDialog1;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QPlainTextEdit* Memo2;
    QPushButton* Button3;
    kelvadrin::ScriptDialog* SaveDialog1;
    // Only what lies within the area from (Edit7, Edit8) to (Edit9, Edit10) moves.
    QCheckBox* CheckBox1;
    QLabel* Label4;
    QLineEdit* Edit7;
    QLabel* Label5;
    QLineEdit* Edit8;
    QLabel* Label6;
    QLineEdit* Edit9;
    QLabel* Label7;
    QLineEdit* Edit10;
    // The combat area's points and the ambient sounds move too.
    QCheckBox* CheckBox2;
    // Shows scroll bars when the window is smaller than the controls.
    QScrollArea* ScrollBox;

    void Button1Click();
    void Button2Click();
    void Button3Click();

    // Opens the script as "Öffnen" does, once the window is shown and the
    // program waits for the user: a file named on the command line.
    void open_when_shown(const QString& file_name);

    // The text of the last line "Start" worked on, whole; the title shows
    // only its start (bounded_title), since a window manager may hang on a
    // title as long as a line can be.
    QString working_text() const { return working_text_; }

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open_script(const QString& file_name);
    void read_into_upper_box(const QString& file_name);
    void shift_into_lower_box();
    void save_lower_box();
    void fit_outer_size();
    void set_working_text(const QString& text);

    bool placed_ = false;
    // The client size last chosen to give the stored outer size; any other
    // size is the user's, which stays.
    QSize fitted_size_;
    QString working_text_;
    kelvadrin::OpenedScript opened_;
};
