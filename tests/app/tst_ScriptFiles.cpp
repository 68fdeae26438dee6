#include "ErrorDisplay.h"
#include "ScriptDialog.h"
#include "TestFiles.h"
#include "TextBox.h"
#include "Unit1.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace kelvadrin;

namespace {

using test::fileContents;

void put(const QString& fileName, const QByteArray& bytes)
{
    test::putFile(fileName, bytes.toStdString());
}

QByteArray everyByteButLineBreaks()
{
    return QByteArray::fromStdString(test::byteRange(1, false));
}

} // namespace

class TestScriptFiles : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    std::unique_ptr<QTemporaryDir> folder;
    QStringList errors;
    QList<std::optional<QString>> answers; // what the user picks in the next dialogs
    QStringList asked; // the names the dialogs opened with

    QString path(const QString& name) const { return folder->filePath(name); }
    QStringList files() const { return QDir(folder->path()).entryList(QDir::Files | QDir::Hidden); }

    void setOffsets(const QString& x, const QString& y, const QString& z)
    {
        form->Edit1->setText(x);
        form->Edit2->setText(y);
        form->Edit3->setText(z);
    }

    void dropOnto(QWidget* target, const QString& fileName)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(fileName)});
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
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        errors.clear();
        answers.clear();
        asked.clear();
        ErrorDisplay::setSink([this](const QString&, const QString& text) { errors << text; });
        ScriptDialog::setAnswer([this](const ScriptDialog& dialog) -> std::optional<QString> {
            asked << dialog.fileName();
            return answers.isEmpty() ? std::nullopt : answers.takeFirst();
        });
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        setOffsets("0", "0", "0");
    }

    void cleanup()
    {
        form.reset();
        ErrorDisplay::setSink({});
        ScriptDialog::setAnswer({});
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
        QTest::newRow("NUL cuts") << QByteArray("AB\0CD\nEF", 8) << QByteArray("AB\r\n");
        QTest::newRow("long line") << QByteArray(5000, 'x') << QByteArray(5000, 'x') + "\r\n";
        QTest::newRow("every byte") << everyByteButLineBreaks() << everyByteButLineBreaks() + "\r\n";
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
        setOffsets("1", "1", "1");
        answers = {path("in.con"), path("out.con")};
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(QByteArray::fromStdString(fileContents(path("out.con"))), saved);
        QCOMPARE(fileContents(path("in.con")), file.toStdString());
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
        QVERIFY(QDir(folder->path()).mkpath("folder"));
        const QString name = path(open.isEmpty() ? save : open);
        answers = {name};
        QTest::mouseClick(open.isEmpty() ? form->Button3 : form->Button1, Qt::LeftButton);
        QCOMPARE(errors, QStringList{message.arg(name)});
        QCOMPARE(boxText(*form->Memo1).bytes, std::string("Memo1\r\n"));
        QCOMPARE(files(), QStringList());
    }

    void unsavableCharacterWritesNothing()
    {
        form->Memo2->setPlainText(QString::fromUtf8("A\nB \u2603"));
        answers = {path("out.con")};
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QCOMPARE(errors,
            QStringList{QString::fromUtf8("Line 2 of the lower box holds the character '\u2603' "
                                          "(U+2603), which an 8-bit script cannot hold.")});
        QCOMPARE(files(), QStringList());
        QVERIFY(asked.isEmpty());
    }

    void savingReplacesWithoutAsking()
    {
        put(path("out.con"), "old old old");
        form->Memo2->setPlainText("typed after Start");
        answers = {path("out.con"), path("out.con")};
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QVERIFY(errors.isEmpty());
        QCOMPARE(fileContents(path("out.con")), std::string("typed after Start"));
        QCOMPARE(files(), QStringList{"out.con"});
    }

    void cancellingChangesNothing()
    {
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QCOMPARE(asked, (QStringList{"*.con", "*.con"}));
        QCOMPARE(boxText(*form->Memo1).bytes, std::string("Memo1\r\n"));
        QCOMPARE(form->OpenDialog1->fileName(), QString("*.con"));
        QVERIFY(errors.isEmpty());
        QCOMPARE(files(), QStringList());
    }

    void dialogsRememberTheirOwnNames()
    {
        put(path("a.con"), "A");
        answers = {path("a.con"), std::nullopt, path("b.con")};
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QCOMPARE(asked, (QStringList{"*.con", path("a.con"), "*.con"}));
        QCOMPARE(form->OpenDialog1->fileName(), path("a.con"));
        QCOMPARE(form->SaveDialog1->fileName(), path("b.con"));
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
        const ScriptDialog* dialog = open ? form->OpenDialog1 : form->SaveDialog1;
        QFileDialog shown;
        dialog->configure(shown);
        QCOMPARE(shown.acceptMode(), open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        QCOMPARE(shown.fileMode(), QFileDialog::AnyFile);
        QCOMPARE(shown.nameFilters(), QStringList{"CON-Dateien (*.con)"});
        QVERIFY(shown.testOption(QFileDialog::DontConfirmOverwrite));
        QVERIFY(!shown.testOption(QFileDialog::ReadOnly));
        QCOMPARE(shown.defaultSuffix(), QString());
        QCOMPARE(dialog->fileName(), QString("*.con"));
    }

    void saveStartsInTheOpenedScriptsFolder()
    {
        for (const char* sub : {"maps/north", "maps/south", "saved"})
            QVERIFY(QDir(folder->path()).mkpath(sub));
        put(path("maps/north/outpost.con"), "A\n");
        put(path("maps/south/camp.con"), "B\n");
        const auto saveFolder = [this] {
            QFileDialog shown;
            form->SaveDialog1->configure(shown);
            return shown.directory().absolutePath();
        };
        answers = {path("maps/north/outpost.con")};
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(saveFolder(), path("maps/north"));
        QCOMPARE(form->SaveDialog1->fileName(), QString("*.con"));

        // Once a name is saved under, the save dialog keeps to its folder.
        answers = {path("saved/out.con"), path("maps/south/camp.con")};
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QVERIFY(errors.isEmpty());
        QCOMPARE(saveFolder(), path("saved"));
    }

    void openingTheSameTextKeepsTheCursor()
    {
        put(path("same.con"), "Memo1\n");
        QTextCursor cursor = form->Memo1->textCursor();
        cursor.setPosition(3);
        form->Memo1->setTextCursor(cursor);
        answers = {path("same.con")};
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->Memo1->textCursor().position(), 3);
        QVERIFY(errors.isEmpty());
    }

    void openingLeavesTheRestAlone()
    {
        put(path("in.con"), "Object.absolutePosition 1/2/3");
        answers = {path("in.con")};
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(boxText(*form->Memo1).bytes, std::string("Object.absolutePosition 1/2/3"));
        QCOMPARE(boxText(*form->Memo2).bytes, std::string("Memo2\r\n"));
        QCOMPARE(form->windowTitle(), QString("Kelvadrin"));
        QCOMPARE(form->Edit5->text(), QString("Edit5"));
    }

    void droppingAFileOpensIt_data()
    {
        QTest::addColumn<bool>("ontoBox");
        QTest::newRow("window") << false;
        QTest::newRow("upper box") << true;
    }

    void droppingAFileOpensIt()
    {
        QFETCH(bool, ontoBox);
        put(path("dropped.con"), "dropped\n");
        dropOnto(ontoBox ? form->Memo1->viewport() : static_cast<QWidget*>(form.get()), path("dropped.con"));
        QCOMPARE(boxText(*form->Memo1).bytes, std::string("dropped\r\n"));
        dropOnto(form.get(), path("gone.con"));
        QCOMPARE(errors, QStringList{"Cannot open file " + path("gone.con") + "."});
    }

    void shortcuts()
    {
        put(path("in.con"), "Object.absolutePosition 1/2/3\n");
        answers = {path("in.con"), path("out.con")};
        QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(form.get(), Qt::Key_F5);
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(errors.isEmpty());
        QCOMPARE(fileContents(path("out.con")), std::string("Object.absolutePosition 1/2/3\r\n"));
        QCOMPARE(form->Button1->text(), QString("Öffnen"));
    }
};

QTEST_MAIN(TestScriptFiles)
#include "tst_ScriptFiles.moc"
