/*
 * Drives the main form the way a user does, with clicks, keys and dropped files, then compares the
 * texts in the boxes, the files on disk and the messages that were raised. Dialogs and error
 * messages go to callbacks, so no test waits for a person: dialogs take their replies from a queue
 * in the order they open, and errors collect in a list. Button1 opens a script into the upper box,
 * Button2 ("Start") makes the shifted result in the lower box, and Button3 saves that result. A
 * test must therefore queue its answers before the clicks that use them. A new form and a new
 * temporary folder stand ready before each test.
 */
#include "ErrorDisplay.h"
#include "MapWindow.h"
#include "MemoryCheck.h"
#include "ScriptDialog.h"
#include "TestFiles.h"
#include "Unit1.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <memory>

using namespace kelvadrin;

namespace {

using test::file_contents;

// The conversion keeps the array's length, so a zero byte would not cut the contents short.
void put(const QString& file_name, const QByteArray& bytes)
{
    test::put_file(file_name, bytes.toStdString());
}

// The round trip expects these bytes back with a single CR LF added at the end, which holds only
// as long as no CR or LF is among them.
QByteArray every_byte_but_line_breaks()
{
    return QByteArray::fromStdString(test::byte_range(1, false));
}

} // namespace

class TestScriptFiles : public QObject {
    Q_OBJECT

private:
    // Destroyed in cleanup() before the callbacks are taken away, so whatever the form reports
    // while closing still has somewhere to go.
    std::unique_ptr<TForm1> form_;
    // Replaced by the next init(), not by cleanup(); the old folder and its files are deleted at
    // that moment.
    std::unique_ptr<QTemporaryDir> folder_;
    QStringList errors_;
    // An entry of nullopt is a dialog that was cancelled; once the list is empty, further dialogs
    // are cancelled too.
    QList<std::optional<QString>> answers_; // what the user picks in the next dialogs
    QStringList asked_; // the names the dialogs opened with

    QString path(const QString& name) const { return folder_->filePath(name); }
    // Hidden files are listed as well, so a leftover temporary file would also break a comparison.
    // QDir sorts by name, which lets tests compare with a fixed list.
    QStringList files() const { return QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden); }

    // The three fields hold what "Start" adds to x, y and z: with 1, 1, 1 the position 1.5/2/-3
    // becomes 2.5/3/-2.
    void set_offsets(const QString& x, const QString& y, const QString& z)
    {
        form_->Edit1->setText(x);
        form_->Edit2->setText(y);
        form_->Edit3->setText(z);
    }

    void drop_onto(QWidget* target, const QStringList& file_names)
    {
        // The events keep only a pointer to this object, so it has to live until both have been
        // handled.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& name : file_names)
            urls << QUrl::fromLocalFile(name);
        data.setUrls(urls);
        const QPointF at(10, 10);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A QVERIFY that fails here returns from this helper alone: the test counts as failed, but
        // its remaining lines still run.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
    }

private slots:
    // Runs before each test function and again before each of its data rows. The callbacks are set
    // before the form is built, so that errors raised during construction are caught as well.
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        errors_.clear();
        answers_.clear();
        asked_.clear();
        set_error_sink([this](const QString&, const QString& text) { errors_ << text; });
        ScriptDialog::set_answer([this](const ScriptDialog& dialog) -> std::optional<QString> {
            // The name is noted before an answer is taken, so asked_ also has an entry for a
            // dialog that is cancelled.
            asked_ << dialog.file_name();
            return answers_.isEmpty() ? std::nullopt : answers_.takeFirst();
        });
        form_ = std::make_unique<TForm1>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // With zero offsets "Start" leaves positions as they are; shortcuts() counts on this when
        // it expects 1/2/3 to be saved as 1/2/3.
        set_offsets("0", "0", "0");
    }

    // Runs after a failed test too, so a memory probe set by one test cannot reach the next. The
    // callbacks capture this object and are cleared only once the form is gone.
    void cleanup()
    {
        form_.reset();
        set_error_sink({});
        ScriptDialog::set_answer({});
        set_memory_probe({});
    }

    // Each row pairs a script's bytes with what must be saved. LF, CR and CR LF each come out as
    // CR LF, and a last line without a break gets one.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("LF") << QByteArray("A\nB\n") << QByteArray("A\r\nB\r\n");
        QTest::newRow("lone CR") << QByteArray("A\rB") << QByteArray("A\r\nB\r\n");
        QTest::newRow("CR LF") << QByteArray("A\r\nB\r\n") << QByteArray("A\r\nB\r\n");
        // The closing LF CR counts as two breaks, not one: LF ends the line D and CR ends an empty
        // line, hence two CR LF at the end.
        QTest::newRow("mixed") << QByteArray("A\nB\r\nC\rD\n\r") << QByteArray("A\r\nB\r\nC\r\nD\r\n\r\n");
        QTest::newRow("no final break") << QByteArray("A") << QByteArray("A\r\n");
        // The text already ends in a break, so nothing is added; the empty line must not be
        // dropped or doubled.
        QTest::newRow("empty last line") << QByteArray("A\r\n\r\n") << QByteArray("A\r\n\r\n");
        // No bytes means no line, so no break is added either.
        QTest::newRow("empty file") << QByteArray() << QByteArray();
        QTest::newRow("long line") << QByteArray(5000, 'x') << QByteArray(5000, 'x') + "\r\n";
        QTest::newRow("every byte") << every_byte_but_line_breaks() << every_byte_but_line_breaks() + "\r\n";
        // The position stays 1/2/3 although the test shifts by 1/1/1: with the three mark bytes in
        // front, the line is not taken for a position line, and the mark itself survives.
        QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBFObject.absolutePosition 1/2/3\n")
                                              << QByteArray("\xEF\xBB\xBFObject.absolutePosition 1/2/3\r\n");
        // Adding 1 to each part gives 1.5 to 2.5, 2 to 3 and -3 to -2; whole numbers stay without
        // decimals, and the rem line is untouched.
        QTest::newRow("position shifted") << QByteArray("rem x\nObject.absolutePosition 1.5/2/-3\n")
                                          << QByteArray("rem x\r\nObject.absolutePosition 2.5/3/-2\r\n");
    }

    void roundTrip()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, saved);
        put(path("in.con"), file);
        set_offsets("1", "1", "1");
        // The first answer serves Button1 and the second Button3; "Start" opens no dialog and
        // takes none.
        answers_ = {path("in.con"), path("out.con")};
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        // Checked before the bytes, so that a failure prints the form's own messages rather than a
        // mere mismatch.
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(QByteArray::fromStdString(file_contents(path("out.con"))), saved);
        // Opening and saving elsewhere must leave the source as it was, line breaks included.
        QCOMPARE(file_contents(path("in.con")), file.toStdString());
    }

    void dialogsRememberTheirOwnNames()
    {
        put(path("a.con"), "A");
        // Opening picks a.con, a second opening is cancelled, then saving picks b.con. The
        // cancelled dialog must keep a.con as its name, and the save dialog must still start with
        // "*.con".
        answers_ = {path("a.con"), std::nullopt, path("b.con")};
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        QCOMPARE(asked_, (QStringList{"*.con", path("a.con"), "*.con"}));
        QCOMPARE(form_->OpenDialog1->file_name(), path("a.con"));
        QCOMPARE(form_->SaveDialog1->file_name(), path("b.con"));
    }

    void dialogSettings_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("OpenDialog1") << true;
        QTest::newRow("SaveDialog1") << false;
    }

    void dialogSettings()
    {
        QFETCH(bool, open);
        const ScriptDialog* dialog = open ? form_->OpenDialog1 : form_->SaveDialog1;
        // This dialog is never shown; it only receives the settings so that they can be read back.
        QFileDialog shown;
        dialog->configure(shown);
        QCOMPARE(shown.acceptMode(), open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // AnyFile holds for opening too, so a name that does not exist can be entered; the form
        // then reports that it cannot open the file.
        QCOMPARE(shown.fileMode(), QFileDialog::AnyFile);
        QCOMPARE(shown.nameFilters(), QStringList{"CON-Dateien (*.con)"});
        // Saving asks before it replaces a file.
        QVERIFY(!shown.testOption(QFileDialog::DontConfirmOverwrite));
        QVERIFY(!shown.testOption(QFileDialog::ReadOnly));
        // Without a default suffix, a name typed without ".con" is saved exactly as typed.
        QCOMPARE(shown.defaultSuffix(), QString());
        QCOMPARE(dialog->file_name(), QString("*.con"));
    }

    // Where the form's rules say the save dialog starts, it starts.
    void saveStartsInTheFolderItIsGiven()
    {
        for (const char* sub : {"maps/north", "saved"})
            QVERIFY(QDir(folder_->path()).mkpath(sub));
        put(path("maps/north/outpost.con"), "A\n");
        // Reads the folder by configuring a throwaway dialog, which leaves the form's own dialog
        // closed.
        const auto save_folder = [this] {
            QFileDialog shown;
            form_->SaveDialog1->configure(shown);
            return shown.directory().absolutePath();
        };
        // Saving is cancelled here, so the folder can only come from the script just opened.
        answers_ = {path("maps/north/outpost.con"), std::nullopt};
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        QCOMPARE(save_folder(), path("maps/north"));

        // Once a name is saved under, the save dialog keeps to its folder...
        answers_ = {path("saved/out.con"), std::nullopt};
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        QVERIFY(errors_.isEmpty());
        QCOMPARE(save_folder(), path("saved"));

        // ...until a script of another folder is opened.
        set_question_sink([](const QString&, const QString&) { return true; });
        // The callback above answers yes, so a question cannot stop either click.
        answers_ = {path("maps/north/outpost.con"), std::nullopt};
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        set_question_sink({});
        QCOMPARE(save_folder(), path("maps/north"));
    }

    // "Speichern" asks first when the lower box's result was made from
    // another script or other fields than the form shows: named as the
    // window names them.
    void savingAResultOfAnotherScriptAsksFirst()
    {
        QStringList questions;
        set_question_sink([&questions](const QString&, const QString& question) {
            questions << question;
            return false;
        });
        put(path("a.con"), "Object.absolutePosition 1/2/3\n");
        put(path("b.con"), "Object.absolutePosition 4/5/6\n");
        // The first two answers are for opening. The third would let a wrongly permitted save
        // overwrite b.con, which the last checks would notice.
        answers_ = {path("a.con"), path("b.con"), path("b.con")};
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        // Sent as a shortcut to the window, while the later save clicks the button: both ways must
        // ask.
        QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
        // Clicks near the left end, on the box itself, because the middle of a wide check box can
        // lie past its label, where a click does nothing.
        QTest::mouseClick(form_->CheckBox2, Qt::LeftButton, {}, QPoint(6, form_->CheckBox2->height() / 2));
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        // Switching back after "Start" makes the field differ from the one the result was made
        // with, which brings the second question.
        QTest::mouseClick(form_->CheckBox2, Qt::LeftButton, {}, QPoint(6, form_->CheckBox2->height() / 2));
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        set_question_sink({});
        QCOMPARE(questions,
            (QStringList{
                QString::fromUtf8("Das Ergebnis unten stammt aus „a.con“; geöffnet ist jetzt „b.con“. "
                                  "Trotzdem speichern?"),
                QString::fromUtf8("„Ganze Karte (Kampfgebiet und Klänge)“ wurde nach „Start“ geändert; das "
                                  "Ergebnis unten stammt aus der alten Angabe. Trotzdem speichern?")}));
        QCOMPARE(files(), (QStringList{"a.con", "b.con"}));
        // A save would have written CR LF, so the bare LF shows that the file was not touched.
        QCOMPARE(file_contents(path("b.con")), std::string("Object.absolutePosition 4/5/6\n"));
        QVERIFY(errors_.isEmpty());
    }

    void closingAsksWhereWorkWouldBeLost_data()
    {
        QTest::addColumn<bool>("session");
        QTest::newRow("the window closed") << false;
        QTest::newRow("logging off or shutting down") << true;
    }

    // Closing the window, or ending the session, asks while the lower box
    // holds a result not yet saved; "Nein" keeps the window open, "Ja"
    // closes it (its map too) or lets the session end.
    void closingAsksWhereWorkWouldBeLost()
    {
        QFETCH(bool, session);
        QStringList questions;
        // The callback captures this by reference, so changing it later switches the reply from
        // "Nein" to "Ja".
        bool answer = false;
        set_question_sink([&](const QString&, const QString& question) {
            questions << question;
            return answer;
        });
        // Both calls return whether the end may go ahead, so one sequence of checks serves both
        // rows.
        const auto ends = [&] { return session ? form_->may_end_session() : form_->close(); };
        QVERIFY(ends());
        QVERIFY(questions.isEmpty());
        // In the row that closes the window, the first successful close has hidden it, and it must
        // be visible again for the clicks.
        form_->show();
        QTest::mouseClick(form_->Button4, Qt::LeftButton);
        // The upper box's initial text is enough for a result; no script has to be opened.
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QVERIFY(!ends());
        QVERIFY(form_->isVisible());
        answer = true;
        QVERIFY(ends());
        set_question_sink({});
        QCOMPARE(questions,
            QStringList(
                2, QString::fromUtf8("Das Ergebnis unten ist nicht gespeichert. Trotzdem schließen?")));
        // may_end_session() only answers and hides nothing, so form and map are still visible in
        // that row, while close() takes both away.
        QCOMPARE(form_->isVisible(), session);
        QCOMPARE(form_->map_window()->isVisible(), session);
    }

    // A failed "Start" makes "Speichern" ask first; the user's typing in the
    // lower box ends that.
    void saveAfterAFailedStartAsksFirst()
    {
        QStringList questions;
        set_question_sink([&questions](const QString&, const QString& question) {
            questions << question;
            return false;
        });
        form_->Memo1->setPlainText("Object.absolutePosition 1/2/3\nObject.absolutePosition x/2/3");
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        // The refused save opens no dialog, so this answer stays queued and serves the second
        // click, after the typing.
        answers_ = {path("out.con")};
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        QCOMPARE(questions,
            QStringList{QString::fromUtf8("„Start“ ist in Zeile 2 gescheitert; das Ergebnis unten ist "
                                          "unvollständig. Trotzdem speichern?")});
        QCOMPARE(files(), QStringList());
        QTest::keyClicks(form_->Memo2, "rem mended");
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        set_question_sink({});
        // Still one question: the second save went through without asking.
        QCOMPARE(questions.size(), 1);
        QCOMPARE(files(), QStringList{"out.con"});
    }

    void droppingFilesOpensTheFirst_data()
    {
        QTest::addColumn<bool>("onto_box");
        QTest::addColumn<QStringList>("dropped");
        QTest::newRow("one onto the window") << false << QStringList{"dropped.con"};
        QTest::newRow("one onto the upper box") << true << QStringList{"dropped.con"};
        QTest::newRow("two onto the window") << false << QStringList{"dropped.con", "other.con"};
        QTest::newRow("two onto the upper box") << true << QStringList{"dropped.con", "other.con"};
    }

    void droppingFilesOpensTheFirst()
    {
        QFETCH(bool, onto_box);
        QFETCH(QStringList, dropped);
        put(path("dropped.con"), "dropped\n");
        put(path("other.con"), "other\n");
        QStringList names;
        for (const QString& name : dropped)
            names << path(name);
        // The box receives its drops on its viewport, the window on itself.
        QWidget* target = onto_box ? form_->Memo1->viewport() : static_cast<QWidget*>(form_.get());
        drop_onto(target, names);
        QCOMPARE(form_->Memo1->bytes(), std::string_view("dropped\r\n"));
        // The first file is missing and the second exists: the error shows that there is no
        // falling back to the next name.
        drop_onto(target, {path("gone.con"), path("other.con")});
        QCOMPARE(errors_, QStringList{"Cannot open file " + path("gone.con") + "."});
    }

    void scriptNamedOnTheCommandLineOpens()
    {
        put(path("named.con"), "named\n");
        form_->open_when_shown(path("named.con"));
        // Opening happens later, from the event loop, so the check has to be repeated until the
        // text arrives.
        QTRY_COMPARE(form_->Memo1->bytes(), std::string_view("named\r\n"));
        QVERIFY(errors_.isEmpty());
        QCOMPARE(form_->SaveDialog1->file_name(), QString("*.con"));
        form_->open_when_shown(path("gone.con"));
        QTRY_COMPARE(errors_, QStringList{"Cannot open file " + path("gone.con") + "."});
        // A failed opening leaves the earlier script in the box.
        QCOMPARE(form_->Memo1->bytes(), std::string_view("named\r\n"));
    }

    void scriptTooLargeIsRefusedBeforeReading()
    {
        put(path("large.con"), QByteArray(2'000, 'x'));
        // The probe grants only requests below 10,000 bytes. A script of 2,000 bytes is refused,
        // so the form asks for more than the file's own size.
        set_memory_probe([](std::uint64_t bytes) { return bytes < 10'000; });
        answers_ = {path("large.con")};
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(errors_,
            QStringList{"Out of memory: the script " + path("large.con")
                + " (0.0 MB) is too large for the window; kelvadrin-shift shifts it with less memory."});
        QCOMPARE(form_->Memo1->bytes(), std::string_view("Memo1\r\n"));
    }

    // A box that cannot have the memory for a text keeps its own, marks and
    // all. Each line costs the box more than its bytes, so such a script
    // may pass the check before reading.
    void boxesWithoutMemoryKeepTheirText()
    {
        // Each line has 30 bytes, so the script has 60,000, well above the limit of 10,000 set
        // below.
        put(path("in.con"), QByteArray("Object.absolutePosition 1/2/3\n").repeated(2'000));
        answers_ = {path("in.con"), path("in.con")};
        form_->Memo1->set_limit(10'000);
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(errors_, QStringList{"Text exceeds memo capacity."});
        QCOMPARE(form_->Memo1->bytes(), std::string_view("Memo1\r\n"));

        // The upper box must now take the script, so that the next failure can come only from the
        // lower box.
        form_->Memo1->set_limit(text::no_limit);
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        form_->Memo2->set_limit(10'000);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(errors_, (QStringList{"Text exceeds memo capacity.", "Text exceeds memo capacity."}));
        QCOMPARE(form_->Memo2->bytes(), std::string_view("Memo2\r\n"));
        // Marks belong to the result that was refused and must not land on the old text.
        QVERIFY(form_->Memo2->model().marks(text::Mark::changed).empty());
    }

    void shortcuts()
    {
        put(path("in.con"), "Object.absolutePosition 1/2/3\n");
        answers_ = {path("in.con"), path("out.con")};
        QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(form_.get(), Qt::Key_F5);
        QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(errors_.isEmpty());
        QCOMPARE(file_contents(path("out.con")), std::string("Object.absolutePosition 1/2/3\r\n"));
        // A mnemonic's "&" would show up in text(), so this also pins that the label carries none.
        QCOMPARE(form_->Button1->text(), QString("Öffnen"));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestScriptFiles)
#include "tst_ScriptFiles.moc"
