/*
 * Drives the application's main form with synthetic mouse and key input and checks what its boxes,
 * fields, title and map window then hold. A fresh form and a fresh list of reported errors are set
 * up before each test and torn down after it, so tests share no state through the form. The usual
 * path is script text put into Memo1, three offsets typed into Edit1 to Edit3, a click on Button2,
 * and then a comparison of Memo2's bytes, the window title and the collected errors. A test with a
 * partner ending in _data runs once for each row of it. Where the window manager has a say, in
 * activation, moves and sizes, the checks wait instead of comparing at once.
 */
#include "AnsiText.h"
#include "ApplicationTitle.h"
#include "ErrorDisplay.h"
#include "MapWindow.h"
#include "ScriptDialog.h"
#include "Unit1.h"
#include "WindowText.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace kelvadrin;

class TestUnit1 : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init can build a new form after the locale and the error sink are in
    // place, and cleanup can destroy it at a chosen moment.
    std::unique_ptr<TForm1> form_;
    // Messages in the order they were reported since init. Nothing clears the list within a test,
    // so comparing it with a list of one also proves that no second message came.
    QStringList errors_;
    // The caption of the latest error only. init does not reset it, so it means something only
    // after an error in the same test.
    QString error_caption_;

    // Copies the bytes out, so the result outlives later edits of the box, and line breaks are
    // compared exactly as stored.
    static std::string bytes_of(const TextView& box) { return std::string(box.bytes()); }

    // The form's own focus, which a window manager's late activation of the
    // window does not change.
    QString focus_name() const
    {
        const QWidget* focus = form_->focusWidget();
        // A name in place of null lets a failed comparison print something readable instead of
        // crashing.
        return focus != nullptr ? focus->objectName() : QStringLiteral("(nothing)");
    }

    // Replaces the texts of the three offset fields by typing. Each field is selected first, as
    // the keys would otherwise land in the text already there, such as the initial "Edit1".
    void type_offsets(const QString& x, const QString& y, const QString& z)
    {
        // Only the first element spells out its type; the braced ones after it are converted to
        // that type, so the first has to stay written as a std::pair.
        for (auto [field, text] : {std::pair{form_->Edit1, x}, {form_->Edit2, y}, {form_->Edit3, z}}) {
            field->selectAll();
            QTest::keyClicks(field, text);
        }
    }

private slots:
    void init()
    {
        // The default locale is process-wide, so a test that switches to German would change how
        // the next one reads numbers. It is put back before the form is built.
        QLocale::setDefault(QLocale::c());
        errors_.clear();
        // Set before the form exists, so that an error during its construction is recorded too.
        set_error_sink([this](const QString& caption, const QString& text) {
            error_caption_ = caption;
            errors_ << text;
        });
        form_ = std::make_unique<TForm1>();
        form_->show();
        // Qt Test skips the test function when init fails, so no test runs against a window that
        // never appeared.
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    void cleanup()
    {
        // The form goes first, so anything it reports while being destroyed still reaches a sink
        // that exists. The sink, which holds this object's pointer, is emptied after that.
        form_.reset();
        set_error_sink({});
    }

    // One row for each control: object name, rectangle in its parent, text and whether it shows at
    // start. For the two memos the text includes the closing CR LF.
    void controlsAsStored_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("visible");
        QTest::newRow("Label1") << "Label1" << QRect(8, 40, 32, 13) << "Wert 1" << true;
        QTest::newRow("Label2") << "Label2" << QRect(8, 80, 32, 13) << "Wert 2" << true;
        QTest::newRow("Label3") << "Label3" << QRect(8, 120, 32, 13) << "Wert 3" << true;
        QTest::newRow("Button1") << "Button1" << QRect(8, 8, 75, 25) << "Öffnen" << true;
        QTest::newRow("Button2") << "Button2" << QRect(88, 8, 75, 25) << "Start" << true;
        QTest::newRow("Edit1") << "Edit1" << QRect(8, 56, 121, 21) << "Edit1" << true;
        QTest::newRow("Edit2") << "Edit2" << QRect(8, 96, 121, 21) << "Edit2" << true;
        QTest::newRow("Edit3") << "Edit3" << QRect(8, 136, 121, 21) << "Edit3" << true;
        QTest::newRow("Memo1") << "Memo1" << QRect(8, 168, 553, 177) << "Memo1\r\n" << true;
        // Hidden controls are listed as well, since their geometry and text can be read without
        // being shown.
        QTest::newRow("Edit4") << "Edit4" << QRect(432, 112, 121, 21) << "Edit4" << false;
        QTest::newRow("Edit5") << "Edit5" << QRect(432, 88, 121, 21) << "Edit5" << false;
        QTest::newRow("Edit6") << "Edit6" << QRect(432, 136, 121, 21) << "Edit6" << false;
        QTest::newRow("Memo2") << "Memo2" << QRect(8, 352, 553, 177) << "Memo2\r\n" << true;
        QTest::newRow("Button3") << "Button3" << QRect(488, 536, 75, 25) << "Speichern" << true;
        QTest::newRow("CheckBox1") << "CheckBox1" << QRect(144, 40, 120, 17) << "Nur im Bereich" << true;
        QTest::newRow("Label4") << "Label4" << QRect(144, 62, 40, 13) << "X von" << true;
        QTest::newRow("Edit7") << "Edit7" << QRect(188, 58, 80, 21) << "" << true;
        QTest::newRow("Label5") << "Label5" << QRect(276, 62, 40, 13) << "Z von" << true;
        QTest::newRow("Edit8") << "Edit8" << QRect(320, 58, 80, 21) << "" << true;
        QTest::newRow("Label6") << "Label6" << QRect(144, 90, 40, 13) << "X bis" << true;
        QTest::newRow("Edit9") << "Edit9" << QRect(188, 86, 80, 21) << "" << true;
        QTest::newRow("Label7") << "Label7" << QRect(276, 90, 40, 13) << "Z bis" << true;
        QTest::newRow("Edit10") << "Edit10" << QRect(320, 86, 80, 21) << "" << true;
        QTest::newRow("CheckBox2") << "CheckBox2" << QRect(144, 120, 260, 17)
                                   << "Ganze Karte (Kampfgebiet und Klänge)" << true;
        QTest::newRow("Button4") << "Button4" << QRect(320, 36, 80, 21) << "Karte…" << true;
        QTest::newRow("Label8") << "Label8" << QRect(408, 12, 68, 13) << "Drehung" << true;
        QTest::newRow("Edit11") << "Edit11" << QRect(480, 8, 76, 21) << "" << true;
        QTest::newRow("Label9") << "Label9" << QRect(408, 40, 68, 13) << "Drehpunkt X" << true;
        QTest::newRow("Edit12") << "Edit12" << QRect(480, 36, 76, 21) << "" << true;
        QTest::newRow("Label10") << "Label10" << QRect(408, 62, 68, 13) << "Drehpunkt Z" << true;
        QTest::newRow("Edit13") << "Edit13" << QRect(480, 58, 76, 21) << "" << true;
        QTest::newRow("Button5") << "Button5" << QRect(168, 8, 100, 25) << "Ordner öffnen…" << true;
        QTest::newRow("Button6") << "Button6" << QRect(400, 536, 80, 25) << "Rückgängig" << true;
        QTest::newRow("ListView1") << "ListView1" << QRect(568, 168, 352, 361) << "" << false;
    }

    void controlsAsStored()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(bool, visible);
        // The search goes through all descendants by object name, so a control may sit inside a
        // container. A missing name gives null, which the next check stops before it is used.
        auto* control = form_->findChild<QWidget*>(name);
        QVERIFY(control);
        // isVisible is true only when the parents are shown too, so this relies on init having
        // shown the form.
        QCOMPARE(control->isVisible(), visible);
        // Captions grow to fit the font at hand.
        if (qobject_cast<QLabel*>(control) || qobject_cast<QCheckBox*>(control)) {
            // Label1, for example, must start at (8, 40) and be at least 32 wide, and wider if its
            // size hint asks for it. The height goes unchecked here.
            QCOMPARE(control->pos(), geometry.topLeft());
            QVERIFY(control->width() >= geometry.width() && control->width() >= control->sizeHint().width());
        } else {
            QCOMPARE(control->geometry(), geometry);
        }
        if (auto* box = qobject_cast<TextView*>(control)) {
            // The box stores bytes, so they are decoded before the comparison with the row's
            // Unicode text.
            QCOMPARE(from_ansi(bytes_of(*box)), text);
            QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        } else {
            // Read through the property system, so one line serves buttons, labels and fields
            // alike. A widget without such a property gives an invalid variant, whose string is
            // empty.
            QCOMPARE(control->property("text").toString(), text);
        }
    }

    void windowAsStored()
    {
        QCOMPARE(form_->windowTitle(), QString("Kelvadrin"));
        // A window manager reports the frame after the window is shown.
        QTRY_COMPARE(form_->frameGeometry(), QRect(395, 129, 576, 598));
        // family() returns the name that was asked for, so this holds even on a system that
        // substitutes another font.
        QCOMPARE(form_->font().family(), QString("MS Sans Serif"));
        QCOMPARE(form_->font().pointSize(), 8);
    }

    // The size and place at start must be applied once only: a form that applied them again after
    // being shown would undo the user's change.
    void theUsersSizeStays()
    {
        // Waits until the start size has settled, so that a late report from the window manager
        // cannot be mistaken for the effect of the resize below.
        QTRY_COMPARE(form_->frameGeometry().size(), QSize(576, 598));
        form_->resize(400, 300);
        form_->move(20, 30);
        QTRY_COMPARE(form_->frameGeometry().topLeft(), QPoint(20, 30));
        // size() leaves out the window frame, unlike the frame size awaited above, so it matches
        // the resize exactly.
        QCOMPARE(form_->size(), QSize(400, 300));
    }

    void tabOrder()
    {
        // Hidden controls such as Edit4 and ListView1 are part of this order, because the focus
        // chain links widgets whether or not they can take the focus now.
        const QStringList expected{"Button1", "Button2", "Button5", "Edit1", "Edit2", "Edit3", "CheckBox1",
            "Edit7", "Edit8", "Edit9", "Edit10", "CheckBox2", "Edit11", "Edit12", "Edit13", "Button4", "Memo1",
            "Edit4", "Edit5", "Edit6", "Memo2", "ListView1", "Button6", "Button3"};
        QStringList order;
        // The focus chain is a ring, so the walk ends when it is back at Button1. Testing the
        // condition after the step keeps it from stopping before it has begun.
        QWidget* w = form_->Button1;
        do {
            // Other widgets in the chain, those not on the expected list, are passed over without
            // failing the test.
            if (expected.contains(w->objectName()))
                order << w->objectName();
            w = w->nextInFocusChain();
        } while (w != form_->Button1);
        QCOMPARE(order, expected);
    }

    // Both directions, each with the area off and on; ticking the area adds its four fields to the
    // round.
    void keyboardCyclesTheVisibleControls_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("within");
        QTest::newRow("Tab") << true << false;
        QTest::newRow("Shift+Tab") << false << false;
        QTest::newRow("Tab, area ticked") << true << true;
        QTest::newRow("Shift+Tab, area ticked") << false << true;
    }

    // Typed keys reach a control from the start, and no hidden stop swallows
    // one; the area's fields are stops only while it is ticked.
    void keyboardCyclesTheVisibleControls()
    {
        QFETCH(bool, forward);
        QFETCH(bool, within);
        const QStringList bounds = within ? QStringList{"Edit7", "Edit8", "Edit9", "Edit10"} : QStringList();
        // "Rückgängig" is greyed and the level's list hidden until a level is open.
        const QStringList cycle
            = QStringList{"Button1", "Button2", "Button5", "Edit1", "Edit2", "Edit3", "CheckBox1"} + bounds
            + QStringList{"CheckBox2", "Edit11", "Edit12", "Edit13", "Button4", "Memo1", "Memo2", "Button3"};
        // Ticked before the first key, so the area's fields are already stops when the round
        // passes them.
        form_->CheckBox1->setChecked(within);
        // Tab moves the focus reliably only in an active window, and activation is up to the
        // window manager, hence the long limit.
        QVERIFY(QTest::qWaitForWindowActive(form_.get(), 60'000));
        QTRY_COMPARE(focus_name(), QString("Button1"));
        QStringList expected;
        QStringList reached;
        for (qsizetype step = 1; step <= cycle.size(); ++step) {
            // Without the area the round has 15 stops. Forward, step 1 gives index 1 and step 15
            // gives 15 % 15 = 0, Button1 again. Backward, step 1 gives index 14, Button3, and step
            // 15 gives 0 as well. Either way the round ends where it started.
            expected << cycle[(forward ? step : cycle.size() - step) % cycle.size()];
            // Sent to whatever holds the focus now, as the previous key has moved it.
            QTest::keyClick(
                form_->focusWidget(), Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            reached << focus_name();
        }
        QCOMPARE(reached, expected);
    }

    // "Karte…" shows the form's one map window with the upper box on it; an
    // area drawn there reaches the four fields and ticks the area, whose
    // fields then take input; typed corners move the area on the map.
    void mapFollowsTheForm()
    {
        form_->Memo1->set_bytes("Object.absolutePosition 0/0/0\r\nObject.absolutePosition 100/0/100\r\n");
        // The map window is not made until it is first asked for.
        QCOMPARE(form_->map_window(), nullptr);
        QTest::mouseClick(form_->Button4, Qt::LeftButton);
        MapWindow* map = form_->map_window();
        QVERIFY(map != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(map));
        QCOMPARE(map->model().points().objects.size(), std::size_t{2});
        // Turns a position on the map into a pixel of the canvas. It reads the viewport at each
        // call, so it stays right if the view changes in between.
        const auto at = [map](double x, double z) {
            // Before "::" only namespaces, types and templates are looked up, so the local
            // variable named map does not hide the namespace of that name.
            const map::ScreenPoint p = map->model().viewport().to_screen({x, z});
            return QPointF(p.x, p.y).toPoint();
        };
        // Drags from -10/-10 to 20/20, which takes in the object at 0/0 and leaves out the one at
        // 100/100, hence the count of 1 below.
        QTest::mousePress(map->canvas(), Qt::LeftButton, {}, at(-10, -10));
        QTest::mouseMove(map->canvas(), at(20, 20));
        QTest::mouseRelease(map->canvas(), Qt::LeftButton, {}, at(20, 20));
        QVERIFY(form_->CheckBox1->isChecked());
        QVERIFY(form_->Edit7->isEnabled() && form_->Edit10->isEnabled());
        // Edit7 is the lower X bound and Edit10 the upper Z bound. The corners pass through whole
        // pixels, so they come back only roughly as -10 and 20.
        QVERIFY(std::abs(form_->Edit7->text().toDouble() + 10) < 1);
        QVERIFY(std::abs(form_->Edit10->text().toDouble() - 20) < 1);
        QCOMPARE(map->model().inside_count(), std::size_t{1});
        // The upper corner moves to 200/200, so the object at 100/100 now lies inside too and the
        // count rises to 2.
        form_->Edit9->setText("200");
        form_->Edit10->setText("200");
        QCOMPARE(map->model().inside_count(), std::size_t{2});
        form_->CheckBox1->setChecked(false);
        QVERIFY(!map->model().area());
        // Closed, it is shown again where it was, the same window.
        map->close();
        QTest::mouseClick(form_->Button4, Qt::LeftButton);
        QCOMPARE(form_->map_window(), map);
        QVERIFY(map->isVisible());
    }

    // The turn in both of the form's windows: ticking the area unticks the
    // whole map, the pivot shows the area's centre greyed, the handle dragged
    // on the map fills "Drehung", and "Start" turns what the map previewed,
    // each moved object then drawn with its heading.
    void turnOnTheMap()
    {
        // Hut lies within the area set below and has a rotation line to turn; Far, at X 500, lies
        // outside it and must come through untouched.
        form_->Memo1->set_bytes("Object.create Hut\r\n"
                                "Object.absolutePosition 10/0/0\r\n"
                                "Object.rotation 0/0/0\r\n"
                                "Object.create Far\r\n"
                                "Object.absolutePosition 500/0/0\r\n");
        // Zero offsets, so that whatever changes in the output comes from the turn alone.
        type_offsets("0", "0", "0");
        form_->CheckBox2->setChecked(true);
        QTest::mouseClick(form_->CheckBox1, Qt::LeftButton);
        QVERIFY(form_->CheckBox1->isChecked());
        QVERIFY(!form_->CheckBox2->isChecked());
        // The area runs from X 0 to 20 and from Z -10 to 10, so its centre is 10/0: (0 + 20) / 2
        // and (-10 + 10) / 2.
        for (auto [field, text] : {std::pair{form_->Edit7, "0"}, {form_->Edit8, "-10"}, {form_->Edit9, "20"},
                 {form_->Edit10, "10"}})
            field->setText(text);
        QCOMPARE(form_->Edit12->placeholderText(), QString("10"));
        QCOMPARE(form_->Edit13->placeholderText(), QString("0"));
        // The centre is only a placeholder; the field itself stays empty until a pivot is typed.
        QCOMPARE(form_->Edit12->text(), QString());
        QTest::mouseClick(form_->Button4, Qt::LeftButton);
        MapWindow* map = form_->map_window();
        QVERIFY(QTest::qWaitForWindowExposed(map));
        QVERIFY(map->model().handle());
        const map::ScreenPoint grip = *map->model().handle();
        // The pivot is kept in map coordinates, while the handle is already a point on the screen,
        // so only the pivot needs converting.
        const map::ScreenPoint pivot = map->model().viewport().to_screen(*map->model().pivot());
        QTest::mousePress(map->canvas(), Qt::LeftButton, {}, QPointF(grip.x, grip.y).toPoint());
        // 4 pixels off the horizontal over a distance of 40 is an angle of about 5.7 degrees, so a
        // plain reading would miss the quarter turn. Releasing with Shift held must still give
        // exactly 90.
        const QPoint east = QPointF(pivot.x + 40, pivot.y + 4).toPoint();
        QTest::mouseMove(map->canvas(), east);
        QTest::mouseRelease(map->canvas(), Qt::LeftButton, Qt::ShiftModifier, east);
        QCOMPARE(form_->Edit11->text(), QString("90"));
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        // On failure the collected messages are printed, which tells more than a count would.
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        // Hut stands on the pivot, so its position stays 10/0/0 and only the first number of its
        // rotation goes from 0 to 90.
        QCOMPARE(bytes_of(*form_->Memo2),
            std::string("Object.create Hut\r\n"
                        "Object.absolutePosition 10/0/0\r\n"
                        "Object.rotation 90/0/0\r\n"
                        "Object.create Far\r\n"
                        "Object.absolutePosition 500/0/0\r\n"));
        // The hut stands at the pivot: only its heading turned, which no move shows.
        QVERIFY(map->model().moves().empty());
        // With the pivot at X 0 the hut is 10 away from it, so the same turn now carries it along
        // and the map has one move to show.
        form_->Edit12->setText("0");
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(map->model().moves().size(), std::size_t{1});
        QVERIFY(map->model().heading_tick(map->model().moves().front()));
        // When the variable names a file, a picture of the map window is saved there; when it is
        // unset the test ends without one.
        const QByteArray file = qgetenv("KELVADRIN_TURN_SCREENSHOT");
        if (!file.isEmpty())
            QVERIFY(map->grab().save(QString::fromLocal8Bit(file)));
    }

    // F5, Ctrl+O and Ctrl+S work while the map window is the active one, as
    // right after an area is drawn; a failure there brings the form forward
    // with the focus on the field at fault.
    void mapTakesTheFormsShortcuts()
    {
        QStringList asked;
        // Takes the place of the user's answer: it notes the file name the dialog offers and names
        // no file in return.
        ScriptDialog::set_answer([&asked](const ScriptDialog& dialog) -> std::optional<QString> {
            asked << dialog.file_name();
            return std::nullopt;
        });
        QTest::mouseClick(form_->Button4, Qt::LeftButton);
        MapWindow* map = form_->map_window();
        QVERIFY(map != nullptr);
        QVERIFY(QTest::qWaitForWindowActive(map, 60'000));
        // The key goes to the map's canvas, yet the form does the work: Memo2 receives the text of
        // Memo1, just as after a click on Button2.
        QTest::keyClick(map->canvas(), Qt::Key_F5);
        QCOMPARE(bytes_of(*form_->Memo2), std::string("Memo1\r\n"));
        QTest::keyClick(map->canvas(), Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(map->canvas(), Qt::Key_S, Qt::ControlModifier);
        ScriptDialog::set_answer({});
        // One entry from Ctrl+O and one from Ctrl+S. The extra parentheses keep the macro from
        // splitting its arguments at the comma inside the braces.
        QCOMPARE(asked, (QStringList{"*.con", "*.con"}));
        QVERIFY(errors_.isEmpty());

        form_->Memo1->set_bytes("Object.absolutePosition 1/2/3\r\n");
        // Now a position line needs the offset, and "1x" is no number, so the run must fail at
        // this field.
        form_->Edit1->setText("1x");
        QVERIFY(QTest::qWaitForWindowActive(map, 60'000));
        QTest::keyClick(map->canvas(), Qt::Key_F5);
        QCOMPARE(errors_,
            QStringList{QString::fromUtf8("Feld „Wert 1“: '1x' is not a valid floating point value.")});
        QCOMPARE(focus_name(), QString("Edit1"));
        // The focus inside the form changes at once, but activating its window takes a round trip
        // through the window manager, so this check waits.
        QTRY_VERIFY_WITH_TIMEOUT(form_->isActiveWindow(), 60'000);
    }

    // The map opens beside the form where the screen has room, and is no
    // transient of the form, which the window manager would keep in front of it.
    void mapOpensBesideTheForm()
    {
        const QRect screen = form_->screen()->availableGeometry();
        form_->resize(140, 300); // room for the map beside it on any screen
        form_->move(screen.topLeft());
        // The move has to be complete before the map opens, since the checks below compare the two
        // frames.
        QTRY_COMPARE(form_->frameGeometry().topLeft(), screen.topLeft());
        QTest::mouseClick(form_->Button4, Qt::LeftButton);
        MapWindow* map = form_->map_window();
        QVERIFY(QTest::qWaitForWindowExposed(map));
        // QRect's right() is the last column inside the rectangle, so this allows the two frames
        // to share at most that one column.
        QTRY_VERIFY(map->frameGeometry().left() >= form_->frameGeometry().right());
        QVERIFY(screen.contains(map->frameGeometry()));
        QCOMPARE(map->frameGeometry().top(), form_->frameGeometry().top());
        QCOMPARE(map->windowHandle()->transientParent(), nullptr);
    }

    void boxKeys()
    {
        form_->Memo1->setFocus();
        // The position after the last byte. "Memo1\r\n" has 7 bytes, so the caret goes to 7, on
        // the empty second line, and the letter typed next begins that line.
        form_->Memo1->set_caret(form_->Memo1->bytes().size());
        QTest::keyClicks(form_->Memo1, "A");
        QTest::keyClick(form_->Memo1, Qt::Key_Return);
        QTest::keyClicks(form_->Memo1, "B");
        QCOMPARE(bytes_of(*form_->Memo1), std::string("Memo1\r\nA\r\nB"));
        // Tab must leave the text as it is and move the focus on, not insert a tab character.
        QTest::keyClick(form_->Memo1, Qt::Key_Tab);
        QCOMPARE(bytes_of(*form_->Memo1), std::string("Memo1\r\nA\r\nB"));
        QCOMPARE(focus_name(), QString("Memo2")); // the hidden fields take no focus
    }

    // The boxes' own keys, which the form's shortcuts leave alone: Ctrl+A
    // and a copy from one box pasted into the other, undone; Ctrl+F finds.
    void boxEditingKeys()
    {
        // The literal is split after \xDF because the "e" that follows is a hexadecimal digit and
        // would be read as part of the escape.
        form_->Memo1->set_bytes("rem Stra\xDF"
                                "e\r\nObject.absolutePosition 1/2/3\r\n");
        form_->Memo1->setFocus();
        QTest::keyClick(form_->Memo1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form_->Memo1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
            QString::fromUtf8("rem Straße\r\nObject.absolutePosition 1/2/3\r\n"));
        form_->Memo2->setFocus();
        QTest::keyClick(form_->Memo2, Qt::Key_V, Qt::ControlModifier);
        // The pasted text stands before "Memo2\r\n", since the caret of the lower box is still at
        // its start.
        QCOMPARE(bytes_of(*form_->Memo2),
            "rem Stra\xDF"
            "e\r\nObject.absolutePosition 1/2/3\r\nMemo2\r\n");
        // A single undo takes back the whole paste.
        QTest::keyClick(form_->Memo2, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(bytes_of(*form_->Memo2), std::string("Memo2\r\n"));
        form_->Memo1->setFocus();
        QTest::keyClick(form_->Memo1, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(form_->Memo1->search_field()->hasFocus());
        QTest::keyClicks(form_->Memo1->search_field(), "absolute");
        // Offsets count bytes: the first line has 10 plus 2 for its break, and "Object." 7 more,
        // which gives 19. The 8 letters of "absolute" end at 27.
        QCOMPARE(form_->Memo1->model().selection(), (text::Range{19, 27}));
        QVERIFY(errors_.isEmpty());
    }

    void scrollBarsWhenSmaller()
    {
        QVERIFY(!form_->ScrollBox->horizontalScrollBar()->isVisible());
        // Smaller than the controls need, as Memo2 reaches to 561 across and 529 down. The form
        // must scroll to them and not move or shrink them.
        form_->resize(300, 200);
        QTRY_VERIFY(form_->ScrollBox->horizontalScrollBar()->isVisible());
        QVERIFY(form_->ScrollBox->verticalScrollBar()->isVisible());
        QCOMPARE(form_->Memo2->geometry(), QRect(8, 352, 553, 177));
    }

    void startRightAfterStartUp()
    {
        // Edit1 to Edit3 still hold their own names, which are no numbers. No error may come of
        // it, as no line of Memo1 has a position to shift.
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(bytes_of(*form_->Memo2), std::string("Memo1\r\n"));
        QCOMPARE(form_->windowTitle(), QString("Memo1"));
        QVERIFY(errors_.isEmpty());
    }

    // A number the user typed is at fault: the focus goes to its field, its
    // text selected for typing over.
    void startWithInitialOffsetsFocusesTheField()
    {
        form_->Memo1->setPlainText("Object.absolutePosition 1/2/3");
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(errors_,
            QStringList{QString::fromUtf8("Feld „Wert 1“: 'Edit1' is not a valid floating point value.")});
        QCOMPARE(error_caption_, QApplication::applicationName());
        QCOMPARE(focus_name(), QString("Edit1"));
        QCOMPARE(form_->Edit1->selectedText(), QString("Edit1"));
        // The text is in the lower box despite the failure, unshifted, and has gained the closing
        // CR LF that the input lacked.
        QCOMPARE(bytes_of(*form_->Memo2), std::string("Object.absolutePosition 1/2/3\r\n"));
        QCOMPARE(form_->windowTitle(), QString("1/2/3"));
        QCOMPARE(form_->Edit5->text(), QString("1"));
    }

    void startWithCommaSeparator()
    {
        // The fields are read with the locale in force at the click, so switching it after the
        // form is built still takes effect.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        form_->Memo1->setPlainText("Object.absolutePosition 1083.89/23.45/1524.12\nObject.rotation 0/90/0");
        type_offsets("10", "0,5", "-24,12");
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        // 1083.89 + 10 = 1093.89, 23.45 + 0.5 = 23.95 and 1524.12 - 24.12 = 1500, written without
        // decimals. The script keeps its point although the fields use a comma.
        QCOMPARE(bytes_of(*form_->Memo2),
            std::string("Object.absolutePosition 1093.89/23.95/1500\r\nObject.rotation 0/90/0\r\n"));
        // The hidden fields hold the position as it was read, before the shift, with the locale's
        // comma: Edit5 is X, Edit4 is Y and Edit6 is Z.
        QCOMPARE(form_->Edit5->text(), QString("1083,89"));
        QCOMPARE(form_->Edit4->text(), QString("23,45"));
        QCOMPARE(form_->Edit6->text(), QString("1524,12"));
        QCOMPARE(form_->windowTitle(), QString("Object.rotation 0/90/0"));
        // Lines count from 0, and only the position line is marked; the rotation line was copied
        // as it stood.
        QCOMPARE(form_->Memo2->model().marks(text::Mark::changed), std::vector<std::size_t>{0});
    }

    void titleShowsTheStartOfALongLine_data()
    {
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<bool>("shortened");
        const auto limit = static_cast<qsizetype>(title_length_limit);
        QTest::newRow("short") << qsizetype{12} << false;
        // The limit itself still fits; shortening begins one character above it.
        QTest::newRow("at the limit") << limit << false;
        QTest::newRow("one over") << limit + 1 << true;
        QTest::newRow("long") << qsizetype{5'000} << true;
    }

    void titleShowsTheStartOfALongLine()
    {
        QFETCH(qsizetype, length);
        QFETCH(bool, shortened);
        QString line;
        // Letters running through the alphabet make a cut at the wrong place show in the
        // comparison, which a single repeated letter would hide in part.
        for (qsizetype i = 0; i < length; ++i)
            line += QChar(static_cast<char16_t>(u'a' + i % 26));
        form_->Memo1->setPlainText("Object.absolutePosition 1/2/3\n" + line);
        type_offsets("0", "0", "0");
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QVERIFY(errors_.isEmpty());
        // Only the title is cut; the working text keeps the line in full.
        QCOMPARE(form_->working_text(), line);
        const auto limit = static_cast<qsizetype>(title_length_limit);
        // The ellipsis comes on top of the limit, so a shortened title is one character longer
        // than the limit.
        QCOMPARE(form_->windowTitle(), shortened ? line.first(limit) + QString::fromUtf8("…") : line);
    }

    void failingLineIsShown_data()
    {
        QTest::addColumn<int>("failing");
        QTest::addColumn<bool>("cursor_at_end");
        QTest::newRow("below the view") << 45 << false;
        QTest::newRow("above the view") << 2 << true;
    }

    void failingLineIsShown()
    {
        QFETCH(int, failing);
        QFETCH(bool, cursor_at_end);
        QStringList lines;
        for (int i = 0; i < 60; ++i)
            lines << QString("Object.absolutePosition %1/2/3").arg(i);
        lines[failing] = "Object.absolutePosition 1/2,5x/3";
        form_->Memo1->setPlainText(lines.join('\n'));
        if (cursor_at_end)
            form_->Memo1->set_caret(form_->Memo1->bytes().size());
        type_offsets("0", "0", "0");
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        // Messages count lines from 1: index 45 is reported as "Zeile 46".
        QCOMPARE(errors_,
            QStringList{QString("Zeile %1: '2,5x' is not a valid floating point value.").arg(failing + 1)});
        // The whole line selected, so that it is seen at once.
        const text::TextModel& upper = form_->Memo1->model();
        const auto line = static_cast<std::size_t>(failing);
        // The selection runs to the start of the next line and so includes the line break. Asking
        // for line + 1 is valid, as both failing lines have others after them.
        QCOMPARE(upper.selection(), (text::Range{upper.line_start(line), upper.line_start(line + 1)}));
        QCOMPARE(upper.caret(), upper.line_start(line));
        QVERIFY(form_->Memo1->viewport()->rect().contains(form_->Memo1->caret_rect()));
        QCOMPARE(focus_name(), QString("Memo1"));
        // The line marked; the lines above it, shifted by nothing, are as they were.
        QCOMPARE(upper.marks(text::Mark::failing), std::vector{static_cast<std::size_t>(failing)});
        QVERIFY(form_->Memo2->model().marks(text::Mark::changed).empty());
    }

    void everyByteComesBackUnchanged()
    {
        std::string bytes;
        // Byte values 1 to 255 without CR and LF, which would split the line. Zero is left out.
        for (int b = 1; b < 256; ++b) {
            if (b != '\r' && b != '\n')
                bytes += static_cast<char>(b);
        }
        // In Windows-1252 the last five bytes of the second line have no character assigned and
        // 0xA0 is a no-break space, so a conversion to text and back could easily lose them.
        const std::string text = bytes + "\r\nline two \xA0\x81\x8D\x8F\x90\x9D\r\n";
        form_->Memo1->set_bytes(text);
        QCOMPARE(bytes_of(*form_->Memo1), text);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(bytes_of(*form_->Memo2), text);
    }

    void characterOutsideTheTableIsRefused_data()
    {
        QTest::addColumn<bool>("upper");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("characters");
        QTest::addColumn<QString>("error");
        QTest::newRow("typed into the upper box")
            << true << false << QString::fromUtf8("Ω")
            << QString::fromUtf8("Line 2 of the upper box holds the character 'Ω' (U+03A9), which an 8-bit "
                                 "script cannot hold.");
        // The whole paste is refused, "ok" included. The emoji takes two UTF-16 units in a
        // QString, yet the message must name it as one character.
        QTest::newRow("pasted into the lower box")
            << false << true << QString::fromUtf8("ok\n😀")
            << QString::fromUtf8("Line 2 of the lower box holds the character '😀' (U+1F600), which an "
                                 "8-bit script cannot hold.");
    }

    void characterOutsideTheTableIsRefused()
    {
        QFETCH(bool, upper);
        QFETCH(bool, pasted);
        QFETCH(QString, characters);
        QFETCH(QString, error);
        TextView* box = upper ? form_->Memo1 : form_->Memo2;
        box->set_bytes("one\r\ntwo \r\nthree");
        // "one\r\n" has 5 bytes and "two " has 4, so 9 is the end of the text on the second line.
        box->set_caret(9);
        box->setFocus();
        if (pasted) {
            QApplication::clipboard()->setText(characters);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            // Built by hand so that the event carries the character itself as its text, with no
            // matching key needed. sendEvent delivers at once and does not take ownership, so a
            // local event will do.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, characters);
            QApplication::sendEvent(box, &press);
        }
        QCOMPARE(errors_, QStringList{error});
        QCOMPARE(bytes_of(*box), std::string("one\r\ntwo \r\nthree"));
    }

    // The rule and its cases are the core's (tests/core/application_title_test);
    // here the way there and back from Qt's strings, through UTF-8.
    void applicationTitle()
    {
        // The folder is dropped and all letters but the first become small, Ö among them although
        // it is outside ASCII.
        const QString path = QString::fromUtf8("/x/VERSCHIEBEN-ÖL");
        QCOMPARE(application_title_for(path), QString::fromUtf8("Verschieben-öl"));
    }

    // A full stop is added after a letter or a slash, but not after an apostrophe or a closing
    // parenthesis, and an empty message stays empty.
    void fullStop_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Stream write error"
                                << "Stream write error.";
        QTest::newRow("apostrophe") << "Cannot open file 'x'"
                                    << "Cannot open file 'x'";
        QTest::newRow("parenthesis") << "a (b)"
                                     << "a (b)";
        QTest::newRow("slash") << "a/"
                               << "a/.";
        QTest::newRow("umlaut") << "Datei ö"
                                << "Datei ö.";
        QTest::newRow("empty") << ""
                               << "";
    }

    void fullStop()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // Called directly, without the form: the sink must receive the text with its ending
        // already settled.
        show_error(message);
        QCOMPARE(errors_, QStringList{shown});
    }
};

// Creates the application object and runs the private slots in order. The include after it brings
// in the generated meta-object code, which a Q_OBJECT class defined in a .cpp file needs.
QTEST_MAIN(TestUnit1)
#include "tst_Unit1.moc"
