/*
 * Tests the text box on its own: typing, selecting, the clipboard, scrolling, line marks,
 * searching, dropped files and the accessibility interface. Input goes in as real key, mouse,
 * wheel and drop events, and results are read back from the view and its model. Texts are bytes in
 * Windows-1252 with CR LF breaks, and carets and ranges count bytes from 0, so a break counts as
 * two. Key events and pixel positions need a view that is shown and focused, which is arranged
 * before each test.
 */
#include "TextView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kelvadrin;

namespace {

// "line N" on lines 0 to count - 1, each ended by CR LF.
std::string numbered_lines(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// Latin-1 turns each byte into the character of the same number, so this compares bytes: 0x80
// stays U+0080 here and does not become the euro sign.
QString bytes_shown(const TextView& view)
{
    return QString::fromLatin1(view.bytes().data(), static_cast<qsizetype>(view.bytes().size()));
}

// Typed as a keyboard types: a key with its text, for any character.
void type(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        // QTest's key click takes plain ASCII only; other characters are sent as an unknown key
        // that carries its text.
        if (c.unicode() < 0x80) {
            QTest::keyClick(target, static_cast<char>(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        // sendEvent() returns once the event is handled, so events on the stack are enough. Each
        // QChar is sent by itself, so a character outside the basic plane would arrive as two
        // halves.
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

} // namespace

// Each test function and each data row gets its own view of 400 by 300 pixels, so carets, marks,
// undo steps and search words do not carry over.
class TestTextView : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TextView> view_;

    // The centre of a character's box, where a click puts the caret before it.
    QPoint before(std::size_t offset) const
    {
        // One pixel in from the left edge is closest to the gap in front of the character; a point
        // further right could count as the gap behind it.
        const QRect box = view_->character_rect(offset);
        return {box.left() + 1, box.center().y()};
    }

private slots:
    void init()
    {
        view_ = std::make_unique<TextView>();
        view_->resize(400, 300);
        view_->show();
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
        view_->setFocus();
        // The window system grants focus with a delay, so this waits; the search test later
        // depends on the focus moving between view and field.
        QTRY_VERIFY(view_->hasFocus());
    }

    // The view goes while the QApplication still exists, which a widget's destruction requires.
    void cleanup() { view_.reset(); }

    // A row puts text and caret in place, types first, presses keys, types then, and names the
    // bytes and caret expected. Typing after the keys shows where they left the caret.
    void typing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("first"); // typed before the keys
        QTest::addColumn<QKeySequence>("keys"); // up to four, pressed in turn
        QTest::addColumn<QString>("then"); // typed after them
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("caret_after");
        // An empty sequence has a count of 0, so the key loop does not run for rows that only
        // type.
        const QKeySequence none;
        const QKeyCombination shift_left = Qt::ShiftModifier | Qt::Key_Left;
        const QKeyCombination undo = Qt::ControlModifier | Qt::Key_Z;
        const QKeyCombination redo = Qt::ControlModifier | Qt::Key_Y;
        QTest::newRow("letters") << QByteArray("AB") << 1 << "xyz" << none << "" << QByteArray("AxyzB") << 4;
        // The letter ä becomes the single byte E4, so the caret moves by 1.
        QTest::newRow("a Latin-1 letter")
            << QByteArray("") << 0 << "ä" << none << "" << QByteArray("\xE4") << 1;
        // Enter inserts two bytes, CR and LF, which takes the caret from 1 to 3.
        QTest::newRow("Enter breaks the line")
            << QByteArray("AB") << 1 << "" << QKeySequence(Qt::Key_Return) << "" << QByteArray("A\r\nB") << 3;
        // A break goes as a whole: one key press removes both bytes and the caret falls from 3 to
        // 1.
        QTest::newRow("Backspace over a break")
            << QByteArray("A\r\nB") << 3 << "" << QKeySequence(Qt::Key_Backspace) << "" << QByteArray("AB")
            << 1;
        QTest::newRow("Delete") << QByteArray("AB") << 0 << "" << QKeySequence(Qt::Key_Delete) << ""
                                << QByteArray("B") << 0;
        // Two steps back from 3 select bytes 1 to 3, "BC"; the x replaces them and leaves the
        // caret at 2.
        QTest::newRow("Shift+Left selects what is typed over")
            << QByteArray("ABC") << 3 << "" << QKeySequence(shift_left, shift_left) << "x" << QByteArray("Ax")
            << 2;
        // End stops in front of the break, at offset 2, so the mark is typed before CR LF.
        QTest::newRow("End") << QByteArray("AB\r\nCD") << 0 << "" << QKeySequence(Qt::Key_End) << "!"
                             << QByteArray("AB!\r\nCD") << 3;
        QTest::newRow("Ctrl+End") << QByteArray("AB\r\nCD") << 0 << ""
                                  << QKeySequence(Qt::ControlModifier | Qt::Key_End) << "!"
                                  << QByteArray("AB\r\nCD!") << 7;
        // Column 1 of the second line is offset 5, as that line starts at 4; the typed character
        // moves the caret to 6.
        QTest::newRow("Down keeps the column")
            << QByteArray("AB\r\nCD") << 1 << "" << QKeySequence(Qt::Key_Down) << "!"
            << QByteArray("AB\r\nC!D") << 6;
        // Both letters are one undo step: a single Ctrl+Z removes them and puts the caret back at
        // 1.
        QTest::newRow("Ctrl+Z undoes the run typed")
            << QByteArray("AB") << 1 << "xy" << QKeySequence(undo) << "" << QByteArray("AB") << 1;
        // Redo brings back both letters and also the caret behind them, 1 + 2 = 3.
        QTest::newRow("Ctrl+Y redoes")
            << QByteArray("AB") << 1 << "xy" << QKeySequence(undo, redo) << "" << QByteArray("AxyB") << 3;
        QTest::newRow("Ctrl+A and typing replace all")
            << QByteArray("AB\r\nCD") << 0 << "" << QKeySequence(Qt::ControlModifier | Qt::Key_A) << "x"
            << QByteArray("x") << 1;
        // Tab must change neither the text nor the caret.
        QTest::newRow("Tab is not typed")
            << QByteArray("AB") << 1 << "" << QKeySequence(Qt::Key_Tab) << "" << QByteArray("AB") << 1;
    }

    void typing()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, caret);
        QFETCH(QString, first);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, then);
        QFETCH(QByteArray, after);
        QFETCH(int, caret_after);
        QVERIFY(view_->set_bytes(text.toStdString()));
        view_->set_caret(static_cast<std::size_t>(caret));
        type(view_.get(), first);
        // A QKeySequence holds at most four combinations, which limits how many keys a row can
        // press.
        for (uint i = 0; i < static_cast<uint>(keys.count()); ++i)
            QTest::keyClick(view_.get(), keys[i].key(), keys[i].keyboardModifiers());
        type(view_.get(), then);
        QCOMPARE(QByteArray(view_->bytes().data(), static_cast<qsizetype>(view_->bytes().size())), after);
        QCOMPARE(view_->model().caret(), static_cast<std::size_t>(caret_after));
    }

    void aCharacterWindows1252LacksIsRefused()
    {
        QVERIFY(view_->set_bytes("A\r\nB"));
        view_->set_caret(4);
        // The spies are made after set_bytes(), so the change made by loading is not counted.
        QSignalSpy refused(view_.get(), &TextView::unmappable);
        QSignalSpy changed(view_.get(), &TextView::textChanged);
        type(view_.get(), QStringLiteral("Ω"));
        QCOMPARE(refused.count(), 1);
        // The first argument is the line, counted from 0: the caret stands on the second line, so
        // it is 1. The second is the refused character, U+03A9.
        QCOMPARE(refused.at(0).at(0).value<std::size_t>(), std::size_t{1});
        QCOMPARE(refused.at(0).at(1).value<char32_t>(), char32_t{0x03A9});
        QCOMPARE(changed.count(), 0);
        QCOMPARE(bytes_shown(*view_), QString("A\r\nB"));
    }

    void mouseSelects()
    {
        QVERIFY(view_->set_bytes("Object.absolutePosition 1/2/3\r\nend\r\n"));
        // Offset 7 is the a after "Object."; the word absolutePosition has 16 letters and ends at
        // 23, where the Shift click extends the selection to.
        QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, before(7));
        QCOMPARE(view_->model().caret(), std::size_t{7});
        QTest::mouseClick(view_->viewport(), Qt::LeftButton, Qt::ShiftModifier, before(23));
        QCOMPARE(std::string(view_->model().selected()), std::string("absolutePosition"));
        // A double click selects one word only and stops at the full stop.
        QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, before(2));
        QCOMPARE(std::string(view_->model().selected()), std::string("Object"));
        // In the margin of line numbers a click selects the line.
        QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, QPoint(2, before(31).y()));
        // The first line has 29 bytes and a break, so "end" starts at 31. The selected line
        // includes its CR LF.
        QCOMPARE(std::string(view_->model().selected()), std::string("end\r\n"));
    }

    void copiesAndPastesCharacters()
    {
        QVERIFY(view_->set_bytes("K\xE4se \x80\r\nx"));
        // Eight bytes: five up to the space, the euro sign as 0x80, then CR and LF.
        view_->select({0, 8});
        QTest::keyClick(view_.get(), Qt::Key_C, Qt::ControlModifier);
        // The clipboard holds characters, not bytes: 0x80 must arrive as the euro sign, as
        // Windows-1252 has it, and not as a control character.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Käse €\r\n"));
        QApplication::clipboard()->setText(QStringLiteral("a\nb\rc"));
        view_->set_caret(view_->bytes().size());
        QTest::keyClick(view_.get(), Qt::Key_V, Qt::ControlModifier);
        // Pasted line breaks become CR LF, as a loaded file's do.
        QCOMPARE(bytes_shown(*view_), QString::fromLatin1("K\xE4se \x80\r\nxa\r\nb\r\nc"));
        view_->select({0, 1});
        QTest::keyClick(view_.get(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("K"));
        QCOMPARE(view_->bytes().substr(0, 3), std::string_view("\xE4se"));
        // One character that cannot be stored refuses the whole paste: not even the "x " before it
        // may go in.
        QApplication::clipboard()->setText(QStringLiteral("x Ω"));
        QSignalSpy refused(view_.get(), &TextView::unmappable);
        // This copy hides the helper before() for the rest of the function.
        const std::string before(view_->bytes());
        QTest::keyClick(view_.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(std::string(view_->bytes()), before);
    }

    void scrollsToALine()
    {
        QVERIFY(view_->set_bytes(numbered_lines(10'000)));
        view_->put_caret_on_line(5000);
        // The caret lands at the start of the line, and the next two checks make sure that this
        // line is within the view.
        QCOMPARE(view_->model().caret(), view_->model().line_start(5000));
        QVERIFY(view_->first_visible_line() <= 5000);
        QVERIFY(view_->first_visible_line() + view_->visible_lines() > 5000);
        // Page Down moves the caret and the view by a page.
        const std::size_t first = view_->first_visible_line();
        QTest::keyClick(view_.get(), Qt::Key_PageDown);
        // A page is one line less than the view shows, so one line of the old page stays in sight.
        QCOMPARE(view_->model().line_of(view_->model().caret()), 5000 + view_->visible_lines() - 1);
        QVERIFY(view_->first_visible_line() > first);
        // The wheel scrolls the view, not the caret.
        const std::size_t caret = view_->model().caret();
        const std::size_t top = view_->first_visible_line();
        // A delta of -120 is one notch of an ordinary wheel towards the user, which scrolls by the
        // number of lines set in QApplication.
        QWheelEvent wheel(QPointF(100, 100), view_->viewport()->mapToGlobal(QPointF(100, 100)), {}, {0, -120},
            Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view_->viewport(), &wheel);
        QCOMPARE(
            view_->first_visible_line(), top + static_cast<std::size_t>(QApplication::wheelScrollLines()));
        QCOMPARE(view_->model().caret(), caret);
        QTest::keyClick(view_.get(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(view_->first_visible_line(), std::size_t{0});
    }

    void marksShowInTheMarginAndTheLine()
    {
        QVERIFY(view_->set_bytes(numbered_lines(20)));
        view_->set_marks(text::Mark::changed, {1});
        view_->set_marks(text::Mark::failing, {3});
        view_->set_caret(view_->model().line_start(10));
        const QImage image = view_->viewport()->grab().toImage();
        // Reads the picture at half the height of the given line, in the column x.
        const auto colour_at = [&](std::size_t line, int x) {
            return image.pixelColor(x, view_->character_rect(view_->model().line_start(line)).center().y());
        };
        const int stripe = view_->character_rect(0).left() - 6; // within the margin's stripe
        // Past the end of the text, so the pixel shows the line's background and no letter; it
        // also proves that the colour fills the whole width.
        const int beyond = image.width() - 3; // past the line's text
        QCOMPARE(colour_at(1, beyond), QColor(0xD6, 0xEF, 0xD0));
        QCOMPARE(colour_at(3, beyond), QColor(0xF4, 0xC7, 0xC3));
        QCOMPARE(colour_at(2, beyond), view_->palette().color(QPalette::Base));
        QCOMPARE(colour_at(1, stripe), QColor(0x2E, 0x7D, 0x32));
        QCOMPARE(colour_at(3, stripe), QColor(0xC6, 0x28, 0x28));
        // A line inserted above moves the marks down with their lines.
        view_->set_caret(0);
        QTest::keyClick(view_.get(), Qt::Key_Return);
        // The new first line pushes the marks from 1 to 2 and from 3 to 4.
        QCOMPARE(view_->model().marks(text::Mark::changed), std::vector<std::size_t>{2});
        QCOMPARE(view_->model().marks(text::Mark::failing), std::vector<std::size_t>{4});
    }

    void searches()
    {
        QVERIFY(view_->set_bytes("bunker\r\ntower\r\nBunker 2\r\n"));
        QTest::keyClick(view_.get(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(view_->search_field()->hasFocus());
        QTest::keyClicks(view_->search_field(), "bunk");
        // Found while typing, without Return being pressed.
        QCOMPARE(view_->model().selection(), (text::Range{0, 4}));
        QTest::keyClick(view_->search_field(), Qt::Key_Return);
        // "bunker" and "tower" with their breaks take 8 and 7 bytes, so "Bunker" starts at 15.
        QCOMPARE(view_->model().selection(), (text::Range{15, 19})); // in any case
        QTest::keyClick(view_->search_field(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(view_->model().selection(), (text::Range{0, 4}));
        QTest::keyClick(view_->search_field(), Qt::Key_Escape);
        QVERIFY(!view_->search_field()->isVisible());
        QTRY_VERIFY(view_->hasFocus());
        // F3 repeats the last search although the field is closed: it goes from 0 on to 15.
        QTest::keyClick(view_.get(), Qt::Key_F3);
        QCOMPARE(view_->model().selection(), (text::Range{15, 19}));
        // A search without a match returns false and leaves the selection where it was.
        QVERIFY(!view_->find(QStringLiteral("castle"), text::Direction::forward));
        QCOMPARE(view_->model().selection(), (text::Range{15, 19}));
    }

    // What is found never stays under the search field: a line it covers
    // comes a third of the way down.
    void searchFieldLeavesTheFoundInSight()
    {
        std::string text;
        for (int line = 0; line < 100; ++line)
            text += std::string(40, '.') + (line == 30 ? "tower" : "") + "\r\n";
        QVERIFY(view_->set_bytes(text));
        view_->show_search();
        // Scrolls first, so that the match turns up on a line the search field covers and the view
        // has to move.
        view_->verticalScrollBar()->setValue(30);
        QTest::keyClicks(view_->search_field(), "tower");
        const text::Range found = view_->model().selection();
        QCOMPARE(view_->model().line_of(found.begin), std::size_t{30});
        // The box runs from the first character to the position after the last, so the whole word
        // must be free, not just its beginning.
        const QRect at = view_->character_rect(found.begin).united(view_->character_rect(found.end));
        QVERIFY(view_->viewport()->rect().contains(at));
        // Character boxes count from the viewport and the field from the widget around it, so the
        // box is moved by the viewport's position before comparing.
        QVERIFY(!view_->search_field()->geometry().intersects(at.translated(view_->viewport()->pos())));
    }

    void aDroppedFileGoesToTheOwner()
    {
        QSignalSpy dropped(view_.get(), &TextView::fileDropped);
        QMimeData data;
        // The file need not exist: the view passes the path on and reads nothing, as the empty
        // text at the end shows.
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/outpost.con"))});
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view_->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view_->viewport(), &drop);
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(dropped.at(0).at(0).toString(), QStringLiteral("/tmp/outpost.con"));
        QCOMPARE(view_->bytes().size(), std::size_t{0});
    }

    void screenReadersReadTheText()
    {
        QVERIFY(view_->set_bytes("K\xE4se\r\nx"));
        view_->set_caret(2);
        // Qt owns the interface it returns, so it is not deleted here.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view_.get());
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text);
        // Both bytes of the break count, 4 + 2 + 1 = 7, so the offsets given to screen readers
        // match those of the model.
        QCOMPARE(text->characterCount(), 7);
        QCOMPARE(text->text(0, 4), QStringLiteral("Käse"));
        QCOMPARE(text->cursorPosition(), 2);
        // The leading 0 is the index of the selection; the range is 1 to 3.
        text->setSelection(0, 1, 3);
        QCOMPARE(std::string(view_->model().selected()), std::string("\xE4s"));
        // Replaces the range 0 to 1, the K alone, so an edit made through a screen reader reaches
        // the same text as typing.
        accessible->editableTextInterface()->replaceText(0, 1, QStringLiteral("C"));
        QCOMPARE(bytes_shown(*view_), QString::fromLatin1("C\xE4se\r\nx"));
    }
};

// The application object made here also provides the clipboard, the focus and the accessibility
// interfaces these tests use.
QTEST_MAIN(TestTextView)
#include "tst_TextView.moc"
