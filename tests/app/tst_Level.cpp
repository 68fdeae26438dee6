// A level in the Qt window, on copies of the made-up level folder: the
// folder dialog and a folder named on the command line, the list's rows and
// ticks reaching the rules, "Rückgängig", and closing a level moved and not
// saved.
#include "ErrorDisplay.h"
#include "LevelList.h"
#include "MapWindow.h"
#include "TestFiles.h"
#include "Unit1.h"
#include "lines.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kelvadrin;
using kelvadrin::test::file_contents;

class TestLevel : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form_;
    QTemporaryDir folder_;
    QString level_;
    QStringList errors_;
    QStringList questions_;
    QList<bool> answers_;

    QString fixture(const QString& name) const { return QStringLiteral(KELVADRIN_LEVEL_FIXTURE "/") + name; }
    QString in_level(const QString& name) const { return level_ + QLatin1Char('/') + name; }

    void copy_fixture()
    {
        QDir(level_).removeRecursively();
        const QDir from(QStringLiteral(KELVADRIN_LEVEL_FIXTURE));
        for (const char* name : {"Init.con", "Overgrowth.con", "Sounds.con", "StaticObjects.con",
                 "GameModes/conquest/16/GamePlayObjects.con", "GameModes/conquest/32/GamePlayObjects.con",
                 "GameModes/skirmish/16/GamePlayObjects.con"}) {
            QDir().mkpath(QFileInfo(in_level(name)).path());
            QVERIFY(QFile::copy(from.filePath(name), in_level(name)));
        }
    }

    void type_offsets()
    {
        form_->Edit1->setText("100");
        form_->Edit2->setText("0");
        form_->Edit3->setText("50");
    }

    QTreeWidgetItem* row(int at) const { return form_->ListView1->topLevelItem(at); }

    void open_with_dialog()
    {
        const auto before = LevelList::set_answer([this] { return std::optional(level_); });
        QTest::mouseClick(form_->Button5, Qt::LeftButton);
        LevelList::set_answer(before);
    }

private slots:
    void init()
    {
        QVERIFY(folder_.isValid());
        level_ = folder_.filePath("Tannenfeld");
        copy_fixture();
        errors_.clear();
        questions_.clear();
        answers_.clear();
        set_error_sink([this](const QString&, const QString& text) { errors_ << text; });
        set_question_sink([this](const QString&, const QString& question) {
            questions_ << question;
            return !answers_.isEmpty() && answers_.takeFirst();
        });
        form_ = std::make_unique<TForm1>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        type_offsets();
    }

    void cleanup()
    {
        form_.reset();
        set_error_sink({});
        set_question_sink({});
    }

    // The new controls stand in free space; the list shows only with a
    // level, right of the boxes, which keep their places and sizes.
    void listOnlyWithALevel()
    {
        QCOMPARE(form_->Button5->text(), QString("Ordner öffnen…"));
        QCOMPARE(form_->Button6->text(), QString("Rückgängig"));
        QVERIFY(!form_->Button6->isEnabled());
        QVERIFY(!form_->ListView1->isVisible());
        const int width = form_->width();
        open_with_dialog();
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QVERIFY(form_->ListView1->isVisible());
        QCOMPARE(form_->ListView1->topLevelItemCount(), 7);
        QCOMPARE(form_->Memo1->geometry(), QRect(8, 168, 553, 177));
        QCOMPARE(form_->Memo2->geometry(), QRect(8, 352, 553, 177));
        QTRY_VERIFY(form_->width() > width);
        QVERIFY(form_->ListView1->geometry().left() > form_->Memo1->geometry().right());
        QCOMPARE(row(0)->text(0), QString("GameModes/conquest/16/GamePlayObjects.con"));
        QCOMPARE(row(0)->text(1), QString("3 Objekte, 4 Punkte des Kampfgebiets"));
        QCOMPARE(row(3)->text(1), QString("nichts zu verschieben"));
        QVERIFY(!(row(3)->flags() & Qt::ItemIsUserCheckable));
        QCOMPARE(form_->ListView1->currentItem(), row(0));
        QCOMPARE(form_->Memo1->bytes(), file_contents(fixture("GameModes/conquest/16/GamePlayObjects.con")));
        // A single script opened: the list goes, the form is as before.
        form_->open_when_shown(in_level("Init.con"));
        QTRY_VERIFY(!form_->ListView1->isVisible());
        QTRY_COMPARE(form_->width(), width);
    }

    // A folder named on the command line opens as a level; a row clicked
    // fills the boxes, a tick taken off keeps the script out of "Start".
    void rowsAndTicksReachTheRules()
    {
        form_->open_when_shown(level_);
        QTRY_VERIFY(form_->ListView1->isVisible());
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        const QRect statics = form_->ListView1->visualItemRect(row(6));
        QTest::mouseClick(form_->ListView1->viewport(), Qt::LeftButton, {}, statics.center());
        QCOMPARE(form_->Memo1->bytes(), file_contents(fixture("StaticObjects.con")));
        row(6)->setCheckState(0, Qt::Unchecked);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(row(6)->text(1), QString("4 Objekte"));
        QCOMPARE(row(6)->checkState(0), Qt::Unchecked);
        QVERIFY(row(5)->text(1).contains("verschoben"));
        QCOMPARE(form_->Memo2->bytes(), std::string());
        // A tick put back drops the results, and the list says so.
        row(6)->setCheckState(0, Qt::Checked);
        QCOMPARE(row(5)->text(1), QString("2 Objekte, 2 Klänge"));
    }

    // A folder dropped on the form opens as a level; of several items, the first decides.
    void aFolderDroppedOpensALevel()
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(level_), QUrl::fromLocalFile(in_level("Init.con"))});
        const QPoint at(100, 300);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form_.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form_.get(), &drop);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QVERIFY(form_->ListView1->isVisible());
        QCOMPARE(form_->ListView1->topLevelItemCount(), 7);
    }

    // Saved, then put back: every byte as the fixture had it.
    void undoPutsTheLevelBack()
    {
        open_with_dialog();
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        answers_ = {true};
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(questions_.size(), 1);
        QVERIFY(questions_[0].endsWith("über sich selbst speichern?"));
        QVERIFY(file_contents(in_level("StaticObjects.con")) != file_contents(fixture("StaticObjects.con")));
        QVERIFY(form_->Button6->isEnabled());
        answers_ = {true};
        QTest::mouseClick(form_->Button6, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(questions_.last(),
            QString("Die 6 gespeicherten Skripte wieder so speichern, wie sie geöffnet wurden?"));
        for (const char* name : {"Sounds.con", "StaticObjects.con", "Overgrowth.con"})
            QCOMPARE(file_contents(in_level(name)), file_contents(fixture(name)));
        QVERIFY(!form_->Button6->isEnabled());
    }

    // The map shows every script as a layer, which its list hides and shows
    // again; a hidden script's objects in the area still count, and a
    // double click on another script's object chooses that script.
    void layerHiddenAndShown()
    {
        open_with_dialog();
        QTest::mouseClick(form_->Button4, Qt::LeftButton);
        MapWindow* map = form_->map_window();
        QVERIFY(map != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(map));
        QCOMPARE(map->layer_list()->count(), 7);
        QVERIFY(map->layer_list()->isVisible());
        QCOMPARE(map->model().layers().chosen(), std::optional<std::size_t>(0));
        form_->CheckBox1->setChecked(true);
        form_->Edit7->setText("-100000");
        form_->Edit8->setText("-100000");
        form_->Edit9->setText("100000");
        form_->Edit10->setText("100000");
        // Every object of the level: 3 + 4 + 2 + 0 + 3 + 2 + 4.
        QCOMPARE(map->model().inside_count(), std::size_t{18});
        const std::optional<map::Bounds> all = map->model().bounds();
        QListWidgetItem* statics = map->layer_list()->item(6);
        QCOMPARE(statics->text(), QString("StaticObjects.con"));
        statics->setCheckState(Qt::Unchecked);
        QVERIFY(map->model().layers().layers()[6].hidden);
        QCOMPARE(map->model().inside_count(), std::size_t{18});
        // Hidden, the level's own tick is as it was.
        QCOMPARE(row(6)->checkState(0), Qt::Checked);
        statics->setCheckState(Qt::Checked);
        QVERIFY(!map->model().layers().layers()[6].hidden);
        QCOMPARE(map->model().bounds()->min_x, all->min_x);
        QCOMPARE(map->model().bounds()->max_x, all->max_x);
        // A double click on a statics' object chooses the script it is in.
        map->show_all();
        const map::MapPoint& object = map->model().layers().layers()[6].points.objects.back();
        const map::ScreenPoint at = map->model().viewport().to_screen(
            {static_cast<double>(object.x), static_cast<double>(object.z)});
        const auto picked = map->model().object_at(at);
        QVERIFY(picked && picked->layer);
        QVERIFY(*picked->layer != 0U);
        QTest::mouseDClick(map->canvas(), Qt::LeftButton, {}, QPointF(at.x, at.y).toPoint());
        const int layer = static_cast<int>(*picked->layer);
        QCOMPARE(form_->ListView1->currentItem(), row(layer));
        QCOMPARE(form_->Memo1->bytes(),
            normalize_line_breaks(file_contents(in_level(form_->ListView1->currentItem()->text(0)))));
    }

    // Closing with a level moved and not saved asks; "Nein" keeps the window.
    void closingAMovedLevelAsks()
    {
        open_with_dialog();
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        answers_ = {false};
        QVERIFY(!form_->close());
        QCOMPARE(questions_, QStringList{"Die verschobene Ebene ist nicht gespeichert. Trotzdem schließen?"});
        QVERIFY(form_->isVisible());
        answers_ = {true};
        QVERIFY(form_->close());
        QCOMPARE(questions_.size(), 2);
        QCOMPARE(file_contents(in_level("StaticObjects.con")), file_contents(fixture("StaticObjects.con")));
    }
};

QTEST_MAIN(TestLevel)
#include "tst_Level.moc"
