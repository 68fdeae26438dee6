#include "ErrorDisplay.h"
#include "MemoryCheck.h"
#include "ScriptDialog.h"
#include "ScriptLoading.h"
#include "TestFiles.h"
#include "TextBox.h"
#include "Unit1.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>

using namespace kelvadrin;

namespace {

using test::file_contents;

void put(const QString& file_name, const QByteArray& bytes)
{
    test::put_file(file_name, bytes.toStdString());
}

QByteArray every_byte_but_line_breaks()
{
    return QByteArray::fromStdString(test::byte_range(1, false));
}

} // namespace

class TestScriptFiles : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<QTemporaryDir> folder_;
    QStringList errors_;
    QList<std::optional<QString>> answers_; // what the user picks in the next dialogs
    QStringList asked_; // the names the dialogs opened with

    QString path(const QString& name) const { return folder_->filePath(name); }
    QStringList files() const { return QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden); }

    void set_offsets(const QString& x, const QString& y, const QString& z)
    {
        form_->Edit1->setText(x);
        form_->Edit2->setText(y);
        form_->Edit3->setText(z);
    }

    void drop_onto(QWidget* target, const QStringList& file_names)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& name : file_names)
            urls << QUrl::fromLocalFile(name);
        data.setUrls(urls);
        const QPointF at(10, 10);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
    }

private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        errors_.clear();
        answers_.clear();
        asked_.clear();
        set_error_sink([this](const QString&, const QString& text) { errors_ << text; });
        ScriptDialog::set_answer([this](const ScriptDialog& dialog) -> std::optional<QString> {
            asked_ << dialog.file_name();
            return answers_.isEmpty() ? std::nullopt : answers_.takeFirst();
        });
        form_ = std::make_unique<TForm1>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        set_offsets("0", "0", "0");
    }

    void cleanup()
    {
        form_.reset();
        set_error_sink({});
        ScriptDialog::set_answer({});
        set_read_hook({});
        set_memory_probe({});
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("LF") << QByteArray("A\nB\n") << QByteArray("A\r\nB\r\n");
        QTest::newRow("lone CR") << QByteArray("A\rB") << QByteArray("A\r\nB\r\n");
        QTest::newRow("CR LF") << QByteArray("A\r\nB\r\n") << QByteArray("A\r\nB\r\n");
        QTest::newRow("mixed") << QByteArray("A\nB\r\nC\rD\n\r") << QByteArray("A\r\nB\r\nC\r\nD\r\n\r\n");
        QTest::newRow("no final break") << QByteArray("A") << QByteArray("A\r\n");
        QTest::newRow("empty last line") << QByteArray("A\r\n\r\n") << QByteArray("A\r\n\r\n");
        QTest::newRow("empty file") << QByteArray() << QByteArray();
        QTest::newRow("long line") << QByteArray(5000, 'x') << QByteArray(5000, 'x') + "\r\n";
        QTest::newRow("every byte") << every_byte_but_line_breaks() << every_byte_but_line_breaks() + "\r\n";
        QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBFObject.absolutePosition 1/2/3\n")
                                              << QByteArray("\xEF\xBB\xBFObject.absolutePosition 1/2/3\r\n");
        QTest::newRow("position shifted") << QByteArray("rem x\nObject.absolutePosition 1.5/2/-3\n")
                                          << QByteArray("rem x\r\nObject.absolutePosition 2.5/3/-2\r\n");
    }

    void roundTrip()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, saved);
        put(path("in.con"), file);
        set_offsets("1", "1", "1");
        answers_ = {path("in.con"), path("out.con")};
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(QByteArray::fromStdString(file_contents(path("out.con"))), saved);
        QCOMPARE(file_contents(path("in.con")), file.toStdString());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("open"); // empty: save instead
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "missing.con"
                                      << ""
                                      << "Cannot open file %1.";
        QTest::newRow("folder") << "folder"
                                << ""
                                << "Cannot open file %1.";
        QTest::newRow("save into missing folder") << ""
                                                  << "nowhere/out.con"
                                                  << "Cannot create file %1.";
        QTest::newRow("save onto a folder") << ""
                                            << "folder"
                                            << "Cannot create file %1.";
    }

    void failures()
    {
        QFETCH(QString, open);
        QFETCH(QString, save);
        QFETCH(QString, message);
        QVERIFY(QDir(folder_->path()).mkpath("folder"));
        const QString name = path(open.isEmpty() ? save : open);
        answers_ = {name};
        QTest::mouseClick(open.isEmpty() ? form_->Button3 : form_->Button1, Qt::LeftButton);
        QCOMPARE(errors_, QStringList{message.arg(name)});
        QCOMPARE(box_text(*form_->Memo1).bytes, std::string("Memo1\r\n"));
        QCOMPARE(files(), QStringList());
    }

    // A file with a NUL byte is no script; loaded, it would be cut or changed.
    void fileWithANulIsRefused()
    {
        put(path("utf16.con"), QByteArray("A\nB\0C\nD", 7));
        answers_ = {path("utf16.con")};
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(errors_,
            QStringList{"Cannot open file " + path("utf16.con")
                + ": line 2 holds a NUL byte, which no text script holds."});
        QCOMPARE(box_text(*form_->Memo1).bytes, std::string("Memo1\r\n"));
    }

    void unsavableCharacterWritesNothing()
    {
        form_->Memo2->setPlainText(QString::fromUtf8("A\nB \u2603"));
        answers_ = {path("out.con")};
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        QCOMPARE(errors_,
            QStringList{QString::fromUtf8("Line 2 of the lower box holds the character '\u2603' "
                                          "(U+2603), which an 8-bit script cannot hold.")});
        QCOMPARE(files(), QStringList());
        QVERIFY(asked_.isEmpty());
    }

    void savingReplacesWithoutAsking()
    {
        put(path("out.con"), "old old old");
        form_->Memo2->setPlainText("typed after Start");
        answers_ = {path("out.con"), path("out.con")};
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        QVERIFY(errors_.isEmpty());
        QCOMPARE(file_contents(path("out.con")), std::string("typed after Start"));
        QCOMPARE(files(), QStringList{"out.con"});
    }

    // What another program does to the opened script is not lost; saving the
    // window's text over it takes opening it again.
    void savingOverAChangedScriptIsRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("save");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QByteArray>("reopened"); // saved after opening it again
        QTest::newRow("appended to, saved over")
            << "append"
            << "a.con" << true << QByteArray("Object.absolutePosition 2/3/4\r\nrem added\r\n");
        QTest::newRow("replaced by a new file, saved over")
            << "replace"
            << "a.con" << true << QByteArray("Object.absolutePosition 8/9/10\r\n");
        QTest::newRow("appended to, saved through a link")
            << "append"
            << "link.con" << true << QByteArray("Object.absolutePosition 2/3/4\r\nrem added\r\n");
        QTest::newRow("appended to, saved elsewhere") << "append"
                                                      << "b.con" << false << QByteArray();
        QTest::newRow("unchanged, saved over") << ""
                                               << "a.con" << false << QByteArray();
    }

    void savingOverAChangedScriptIsRefused()
    {
        QFETCH(QString, change);
        QFETCH(QString, save);
        QFETCH(bool, refused);
        QFETCH(QByteArray, reopened);
        QByteArray outside("Object.absolutePosition 1/2/3\n");
        put(path("a.con"), outside);
        QVERIFY(QFile::link(path("a.con"), path("link.con")));
        set_offsets("1", "1", "1");
        answers_ = {path("a.con")};
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        if (change == "append") {
            outside += "rem added\n";
            put(path("a.con"), outside);
        } else if (change == "replace") {
            outside = "Object.absolutePosition 7/8/9\n";
            put(path("new.con"), outside);
            std::filesystem::rename(path("new.con").toStdString(), path("a.con").toStdString());
        }
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        // Twice: the window's own save is no other program's change.
        answers_ = {path(save), path(save)};
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        if (!refused) {
            QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
            QCOMPARE(file_contents(path(save)), std::string("Object.absolutePosition 2/3/4\r\n"));
            return;
        }
        const QString message
            = path(save) + " was changed by another program since it was read; nothing was written.";
        QCOMPARE(errors_, (QStringList{message, message}));
        QCOMPARE(file_contents(path("a.con")), outside.toStdString());

        errors_.clear();
        answers_ = {path("a.con"), path(save)};
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(QByteArray::fromStdString(file_contents(path("a.con"))), reopened);
    }

    void cancellingChangesNothing()
    {
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        QCOMPARE(asked_, (QStringList{"*.con", "*.con"}));
        QCOMPARE(box_text(*form_->Memo1).bytes, std::string("Memo1\r\n"));
        QCOMPARE(form_->OpenDialog1->file_name(), QString("*.con"));
        QVERIFY(errors_.isEmpty());
        QCOMPARE(files(), QStringList());
    }

    void dialogsRememberTheirOwnNames()
    {
        put(path("a.con"), "A");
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
        QFileDialog shown;
        dialog->configure(shown);
        QCOMPARE(shown.acceptMode(), open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        QCOMPARE(shown.fileMode(), QFileDialog::AnyFile);
        QCOMPARE(shown.nameFilters(), QStringList{"CON-Dateien (*.con)"});
        QVERIFY(shown.testOption(QFileDialog::DontConfirmOverwrite));
        QVERIFY(!shown.testOption(QFileDialog::ReadOnly));
        QCOMPARE(shown.defaultSuffix(), QString());
        QCOMPARE(dialog->file_name(), QString("*.con"));
    }

    void saveStartsInTheOpenedScriptsFolder()
    {
        for (const char* sub : {"maps/north", "maps/south", "saved"})
            QVERIFY(QDir(folder_->path()).mkpath(sub));
        put(path("maps/north/outpost.con"), "A\n");
        put(path("maps/south/camp.con"), "B\n");
        const auto save_folder = [this] {
            QFileDialog shown;
            form_->SaveDialog1->configure(shown);
            return shown.directory().absolutePath();
        };
        answers_ = {path("maps/north/outpost.con")};
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(save_folder(), path("maps/north"));
        QCOMPARE(form_->SaveDialog1->file_name(), QString("*.con"));

        // Once a name is saved under, the save dialog keeps to its folder.
        answers_ = {path("saved/out.con"), path("maps/south/camp.con")};
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QVERIFY(errors_.isEmpty());
        QCOMPARE(save_folder(), path("saved"));
    }

    void openingTheSameTextKeepsTheCursor()
    {
        put(path("same.con"), "Memo1\n");
        QTextCursor cursor = form_->Memo1->textCursor();
        cursor.setPosition(3);
        form_->Memo1->setTextCursor(cursor);
        answers_ = {path("same.con")};
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(form_->Memo1->textCursor().position(), 3);
        QVERIFY(errors_.isEmpty());
    }

    void openingLeavesTheRestAlone()
    {
        put(path("in.con"), "Object.absolutePosition 1/2/3");
        answers_ = {path("in.con")};
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(box_text(*form_->Memo1).bytes, std::string("Object.absolutePosition 1/2/3"));
        QCOMPARE(box_text(*form_->Memo2).bytes, std::string("Memo2\r\n"));
        QCOMPARE(form_->windowTitle(), QString("Kelvadrin"));
        QCOMPARE(form_->Edit5->text(), QString("Edit5"));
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
        QWidget* target = onto_box ? form_->Memo1->viewport() : static_cast<QWidget*>(form_.get());
        drop_onto(target, names);
        QCOMPARE(box_text(*form_->Memo1).bytes, std::string("dropped\r\n"));
        drop_onto(target, {path("gone.con"), path("other.con")});
        QCOMPARE(errors_, QStringList{"Cannot open file " + path("gone.con") + "."});
    }

    void scriptNamedOnTheCommandLineOpens()
    {
        put(path("named.con"), "named\n");
        form_->open_when_shown(path("named.con"));
        QTRY_COMPARE(box_text(*form_->Memo1).bytes, std::string("named\r\n"));
        QVERIFY(errors_.isEmpty());
        QCOMPARE(form_->SaveDialog1->file_name(), QString("*.con"));
        form_->open_when_shown(path("gone.con"));
        QTRY_COMPARE(errors_, QStringList{"Cannot open file " + path("gone.con") + "."});
        QCOMPARE(box_text(*form_->Memo1).bytes, std::string("named\r\n"));
    }

    // The window's handlers end on a failure, say what it was and leave the
    // boxes as they were; the program goes on.
    void failureWhileReadingIsShown_data()
    {
        QTest::addColumn<bool>("out_of_memory");
        QTest::addColumn<QString>("message");
        QTest::newRow("out of memory") << true << "Out of memory.";
        QTest::newRow("other failure") << false << "Disk on fire.";
    }

    void failureWhileReadingIsShown()
    {
        QFETCH(bool, out_of_memory);
        QFETCH(QString, message);
        put(path("in.con"), "Object.absolutePosition 1/2/3\n");
        set_read_hook([out_of_memory](int, std::size_t) {
            if (out_of_memory)
                throw std::bad_alloc();
            throw std::runtime_error("Disk on fire");
        });
        answers_ = {path("in.con")};
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(errors_, QStringList{message});
        QCOMPARE(box_text(*form_->Memo1).bytes, std::string("Memo1\r\n"));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        set_read_hook({});
        answers_ = {path("in.con")};
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(box_text(*form_->Memo1).bytes, std::string("Object.absolutePosition 1/2/3\r\n"));
    }

    void scriptTooLargeIsRefusedBeforeReading()
    {
        put(path("large.con"), QByteArray(2'000, 'x'));
        set_memory_probe([](std::uint64_t bytes) { return bytes < 10'000; });
        bool read = false;
        set_read_hook([&read](int, std::size_t) { read = true; });
        answers_ = {path("large.con")};
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(errors_,
            QStringList{"Out of memory: the script " + path("large.con")
                + " (0.0 MB) is too large for the window; kelvadrin-shift shifts it with less memory."});
        QVERIFY(!read);
        QCOMPARE(box_text(*form_->Memo1).bytes, std::string("Memo1\r\n"));
    }

    // Memory known to be missing is never asked of Qt, which would not survive
    // its lack: a box that cannot take a text keeps its own. Each line costs
    // the box more than its bytes, so such a script passes the check before
    // reading.
    void boxesWithoutMemoryKeepTheirText()
    {
        put(path("in.con"), QByteArray("A\n").repeated(2'000));
        const auto too_little = [](std::uint64_t bytes) { return bytes < 100'000; };
        set_memory_probe(too_little);
        answers_ = {path("in.con"), path("in.con")};
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(errors_, QStringList{"Out of memory."});
        QCOMPARE(box_text(*form_->Memo1).bytes, std::string("Memo1\r\n"));

        set_memory_probe({});
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        set_memory_probe(too_little);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(errors_, (QStringList{"Out of memory.", "Out of memory."}));
        QCOMPARE(box_text(*form_->Memo2).bytes, std::string("Memo2\r\n"));
        QCOMPARE(form_->windowTitle(), QString("Kelvadrin"));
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
        QCOMPARE(form_->Button1->text(), QString("Öffnen"));
    }
};

QTEST_MAIN(TestScriptFiles)
#include "tst_ScriptFiles.moc"
