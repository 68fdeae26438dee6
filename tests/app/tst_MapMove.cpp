/*
 * Drives TForm1 by mouse and keyboard to check which positions of a script "Start" moves,
 * depending on two tick boxes, and what it reports for a bound it cannot read. Before each test,
 * init sets the German locale, builds and shows a new form, fills Memo1 with map_script and types
 * the offsets; cleanup takes these down again. The tests tick first, then type the bounds and
 * click Button2, because the bound fields take keys only while CheckBox1 is ticked. Results are
 * read from Memo2, the window title and errors_, which the error sink fills.
 */
#include "ErrorDisplay.h"
#include "Unit1.h"

#include <QLocale>
#include <QTest>

#include <memory>

using namespace kelvadrin;

namespace {

// One object, one area point and one sound inside the area from (0, -50) to
// (100.5, 50); one object and one area point east of it.
constexpr const char* map_script = "rem ridge\n"
                                   "Object.absolutePosition 50/10/0\n"
                                   "Object.absolutePosition 500/10/0\n"
                                   "CombatArea.addAreaPoint 50/0\n"
                                   "CombatArea.addAreaPoint 500/0\n"
                                   "ObjectTemplate.position 50/5/0\n";

} // namespace

class TestMapMove : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form_;
    QStringList errors_;

    static std::string bytes_of(const TextView& box) { return std::string(box.bytes()); }

    // Typed, so a field that is not enabled takes nothing.
    static void type_into(QLineEdit* field, const QString& text)
    {
        // The selection makes the first key replace the old text. An empty text types no key and
        // so leaves the field as it was.
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    void type_bounds(const QString& x1, const QString& z1, const QString& x2, const QString& z2)
    {
        type_into(form_->Edit7, x1);
        type_into(form_->Edit8, z1);
        type_into(form_->Edit9, x2);
        type_into(form_->Edit10, z2);
    }

    // The click goes near the left edge, where the indicator is; the middle of a wide box can lie
    // beyond its caption, where a click does nothing.
    void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

private slots:
    void init()
    {
        // Set before the form is built: offsets and bounds are typed with a comma, and a point has
        // to be refused, as in the row with "100.5".
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        errors_.clear();
        set_error_sink([this](const QString&, const QString& text) { errors_ << text; });
        form_ = std::make_unique<TForm1>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // The script goes straight into the box, with no file behind it. Its lines end in LF,
        // while the moved script is expected with CR LF.
        form_->Memo1->setPlainText(map_script);
        type_into(form_->Edit1, "10");
        type_into(form_->Edit2, "1,5");
        type_into(form_->Edit3, "-20,25");
    }

    void cleanup()
    {
        // The form goes first, while the sink it may report to is still set.
        form_.reset();
        set_error_sink({});
        QLocale::setDefault(QLocale::c());
    }

    void boundsTakeInputOnlyWhileTicked()
    {
        QVERIFY(!form_->CheckBox1->isChecked());
        QVERIFY(!form_->CheckBox2->isChecked());
        const QList<QLineEdit*> bounds{form_->Edit7, form_->Edit8, form_->Edit9, form_->Edit10};
        const QList<QLabel*> captions{form_->Label4, form_->Label5, form_->Label6, form_->Label7};
        // The first false is the state at the start and needs no click; the next two turns click
        // once each, so both directions are seen.
        for (const bool ticked : {false, true, false}) {
            if (ticked != form_->CheckBox1->isChecked())
                tick(form_->CheckBox1);
            QCOMPARE(form_->CheckBox1->isChecked(), ticked);
            for (QLineEdit* bound : bounds)
                QCOMPARE(bound->isEnabled(), ticked);
            for (QLabel* caption : captions)
                QCOMPARE(caption->isEnabled(), ticked);
        }
        // The loop leaves the box unticked, so the keys must not arrive and the fields stay empty.
        type_bounds("1", "2", "3", "4");
        for (QLineEdit* bound : bounds)
            QCOMPARE(bound->text(), QString());
    }

    void ticksChooseWhatMoves_data()
    {
        QTest::addColumn<bool>("within");
        QTest::addColumn<bool>("whole_map");
        QTest::addColumn<QByteArray>("moved");
        QTest::addColumn<QString>("title"); // the sound's line, or its coordinates where it moves
        // The offsets are 10, 1.5 and -20.25, so 50/10/0 becomes 60/11.5/-20.25. With no tick both
        // objects move, but the area points and the sound stay.
        QTest::newRow("neither") << false << false
                                 << QByteArray("rem ridge\r\n"
                                               "Object.absolutePosition 60/11.5/-20.25\r\n"
                                               "Object.absolutePosition 510/11.5/-20.25\r\n"
                                               "CombatArea.addAreaPoint 50/0\r\n"
                                               "CombatArea.addAreaPoint 500/0\r\n"
                                               "ObjectTemplate.position 50/5/0\r\n")
                                 << "ObjectTemplate.position 50/5/0";
        // The sound within the area moves with the objects.
        QTest::newRow("area") << true << false
                              << QByteArray("rem ridge\r\n"
                                            "Object.absolutePosition 60/11.5/-20.25\r\n"
                                            "Object.absolutePosition 500/10/0\r\n"
                                            "CombatArea.addAreaPoint 50/0\r\n"
                                            "CombatArea.addAreaPoint 500/0\r\n"
                                            "ObjectTemplate.position 60/6.5/-20.25\r\n")
                              << "50/5/0";
        // Area points have just x and z, so 50/0 becomes 60/-20.25 and the height offset 1.5 does
        // not touch them. The sound moves by all three.
        QTest::newRow("whole map") << false << true
                                   << QByteArray("rem ridge\r\n"
                                                 "Object.absolutePosition 60/11.5/-20.25\r\n"
                                                 "Object.absolutePosition 510/11.5/-20.25\r\n"
                                                 "CombatArea.addAreaPoint 60/-20.25\r\n"
                                                 "CombatArea.addAreaPoint 510/-20.25\r\n"
                                                 "ObjectTemplate.position 60/6.5/-20.25\r\n")
                                   << "50/5/0";
        // The two exclude each other: the whole map ticked after the area
        // unticks it, and moves everything.
        QTest::newRow("area, then the whole map") << true << true
                                                  << QByteArray("rem ridge\r\n"
                                                                "Object.absolutePosition 60/11.5/-20.25\r\n"
                                                                "Object.absolutePosition 510/11.5/-20.25\r\n"
                                                                "CombatArea.addAreaPoint 60/-20.25\r\n"
                                                                "CombatArea.addAreaPoint 510/-20.25\r\n"
                                                                "ObjectTemplate.position 60/6.5/-20.25\r\n")
                                                  << "50/5/0";
    }

    // The bounds are read with the regional separator, each from its own
    // field: with "X bis" and "Z von" swapped, the object at x 50 would lie
    // outside.
    void ticksChooseWhatMoves()
    {
        QFETCH(bool, within);
        QFETCH(bool, whole_map);
        QFETCH(QByteArray, moved);
        QFETCH(QString, title);
        // The area is ticked before the whole map, which the last row needs: there the second
        // click has to take the first tick off.
        if (within)
            tick(form_->CheckBox1);
        if (whole_map)
            tick(form_->CheckBox2);
        type_bounds("0", "-50", "100,5", "50");
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        // The moved script keeps the point in its numbers, as in 11.5, although the fields are
        // typed with a comma.
        QCOMPARE(QByteArray::fromStdString(bytes_of(*form_->Memo2)), moved);
        QCOMPARE(form_->windowTitle(), title);
        QCOMPARE(form_->CheckBox1->isChecked(), within && !whole_map);
    }

    // "field" is the object name by which the test finds a line edit. A row changes that one bound
    // and leaves the other three as typed.
    void badBoundShowsTheError_data()
    {
        QTest::addColumn<bool>("within");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: the shift goes through
        QTest::newRow("not a number")
            << true << "Edit7"
            << "1x" << QString::fromUtf8("Feld „X von“: '1x' is not a valid floating point value.");
        // An empty bound is an error, not a zero or an open side.
        QTest::newRow("empty") << true << "Edit10"
                               << ""
                               << QString::fromUtf8("Feld „Z bis“: '' is not a valid floating point value.");
        QTest::newRow("point where a comma is the separator")
            << true << "Edit9"
            << "100.5" << QString::fromUtf8("Feld „X bis“: '100.5' is not a valid floating point value.");
        // U+03A9 lies above 255, so the text is refused for its character, with a message of
        // another form than for a malformed number.
        QTest::newRow("character no script holds")
            << true << "Edit8" << QString::fromUtf8("-50Ω")
            << QString::fromUtf8(
                   "Z von holds the character 'Ω' (U+03A9), which an 8-bit script cannot hold.");
        // The same text as in the first row, but CheckBox1 stays unticked, so "Start" must not
        // read the field.
        QTest::newRow("not read while unticked") << false << "Edit7"
                                                 << "1x"
                                                 << "";
    }

    void badBoundShowsTheError()
    {
        QFETCH(bool, within);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        if (within)
            tick(form_->CheckBox1);
        type_bounds("0", "-50", "100,5", "50");
        // setText reaches a disabled field too and can put in an empty text, neither of which
        // type_into does. So "1x" really is in Edit7 in the unticked row.
        form_->findChild<QLineEdit*>(field)->setText(text);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        // The lists are compared whole: one message and no second one, or none at all.
        QCOMPARE(errors_, message.isEmpty() ? QStringList() : QStringList{message});
    }
};

QTEST_MAIN(TestMapMove)
#include "tst_MapMove.moc"
