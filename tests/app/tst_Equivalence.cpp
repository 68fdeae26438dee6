// The command-line tool writes exactly what the window saves after opening the
// same file, "Start" with the same offsets (and area and whole map) and
// "Speichern".
#include "ErrorDisplay.h"
#include "ScriptDialog.h"
#include "ShiftTool.h"
#include "TestFiles.h"
#include "Unit1.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sstream>

using namespace kelvadrin;

namespace {

QByteArray example(const char* name)
{
    return QByteArray::fromStdString(test::file_contents(QStringLiteral(KELVADRIN_EXAMPLES_DIR "/") + name));
}

} // namespace

class TestEquivalence : public QObject {
    Q_OBJECT

private:
    // One folder serves all rows: check_same_bytes writes in.con afresh each time and has the
    // window save to the same saved.con.
    QTemporaryDir folder_;

    // `area` holds x1, z1, x2, z2, or nothing for none.
    void check_same_bytes(const QByteArray& script, const QStringList& area, bool whole_map)
    {
        const QString in = folder_.filePath("in.con");
        const QString saved = folder_.filePath("saved.con");
        test::put_file(in, script.toStdString());

        // The offsets below are typed with a point, so the locale is set before the form exists.
        QLocale::setDefault(QLocale::c());
        QStringList window_errors;
        set_error_sink([&](const QString&, const QString& text) { window_errors << text; });
        // Asked whether to save a result "Start" left unfinished, the user says yes.
        set_question_sink([](const QString&, const QString&) { return true; });
        // Handed out in the order asked: opening takes in.con, saving takes saved.con. takeFirst
        // needs an element, so a third request would break the test.
        QStringList answers{in, saved};
        ScriptDialog::set_answer(
            [&](const ScriptDialog&) { return std::optional<QString>(answers.takeFirst()); });
        {
            // The block ends the form's life while the sinks are still set, so anything it
            // reported while being destroyed would still reach them.
            TForm1 form;
            form.Edit1->setText("10");
            form.Edit2->setText("0.5");
            form.Edit3->setText("-24.12");
            form.CheckBox1->setChecked(!area.isEmpty());
            form.CheckBox2->setChecked(whole_map);
            // The fields follow the order of area: in the row "area", "450" goes to Edit7, "-250"
            // to Edit8, "550" to Edit9 and "-150" to Edit10.
            for (qsizetype i = 0; i < area.size(); ++i)
                QList<QLineEdit*>{form.Edit7, form.Edit8, form.Edit9, form.Edit10}[i]->setText(area[i]);
            form.Button1Click();
            form.Button2Click();
            form.Button3Click();
        }
        // Cleared before the first QCOMPARE, which returns from the method when it fails and would
        // leave the lambdas pointing at dead locals.
        set_error_sink({});
        set_question_sink({});
        ScriptDialog::set_answer({});

        // The script reaches the tool by its path, so the input stream stays empty; the result
        // comes back in output rather than in a file.
        std::istringstream input;
        std::ostringstream output, errors;
        std::vector<std::string> args{"--by", "10/0.5/-24.12"};
        if (!area.isEmpty())
            args.insert(args.end(), {"--within", area.join('/').toStdString()});
        if (whole_map)
            args.emplace_back("--whole-map");
        args.push_back(in.toStdString());
        const int status = cli::run(args, input, output, errors);
        // What a successful Start left as it was is told, not an error: the lines the box names are the
        // lines the tool's -v names.
        if (!window_errors.isEmpty() && window_errors.constFirst().startsWith("„Start“ hat ")) {
            // Taken out of the list, so that the check for an empty list below sees real errors
            // alone.
            const QString notice = window_errors.takeFirst();
            QStringList window_lines;
            // The leading line break keeps the box's first line out; a later line starting with
            // "Zeile 7: " gives "7".
            for (const QRegularExpressionMatch& line : QRegularExpression("\nZeile (\\d+): ").globalMatch(notice))
                window_lines << line.captured(1);
            // A second run, because -v writes to the error stream and the first run's must be
            // empty for the comparison further down.
            std::istringstream none;
            std::ostringstream ignored, verbose;
            std::vector<std::string> told = args;
            told.insert(told.begin(), "-v");
            QCOMPARE(cli::run(told, none, ignored, verbose), 0);
            QStringList tool_lines;
            // The path is escaped because characters such as its dots mean something else in a
            // pattern.
            const QRegularExpression named(QRegularExpression::escape(in) + ":(\\d+): ");
            for (const QRegularExpressionMatch& line : named.globalMatch(QString::fromStdString(verbose.str())))
                tool_lines << line.captured(1);
            QCOMPARE(window_lines, tool_lines);
        }
        if (window_errors.isEmpty()) {
            QCOMPARE(status, 0);
            QCOMPARE(output.str(), test::file_contents(saved));
            QCOMPARE(errors.str(), std::string());
        } else {
            // The window still saves the copy when the user insists; the tool writes nothing. Both name
            // a failing line, the window as "Zeile 2: ", the tool as "in.con:2: ".
            QCOMPARE(status, 1);
            QCOMPARE(output.str(), std::string());
            const QString shown = window_errors.constFirst().chopped(1);
            // "Zeile 2: text" becomes ":2: text", and a text without a line number becomes ":
            // text". The tool puts more in front of either, hence endsWith.
            const QRegularExpressionMatch place = QRegularExpression("^Zeile (\\d+): (.*)$").match(shown);
            const QString message
                = place.hasMatch() ? ":" + place.captured(1) + ": " + place.captured(2) : ": " + shown;
            QVERIFY2(QString::fromStdString(errors.str()).endsWith(message + "\n"),
                qPrintable(QString::fromStdString(errors.str())));
        }
    }

private slots:
    void sameBytes_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("example") << example("outpost.con");
        QTest::newRow("LF and lone CR")
            << QByteArray("Object.absolutePosition 1/2/3\nx\rObject.absolutePosition 4/5/6");
        // The length is given because the literal holds a NUL, at which a length worked out by
        // QByteArray itself would stop.
        QTest::newRow("NUL refused") << QByteArray(
            "Object.absolutePosition 1/2/3\n\0Object.absolutePosition 4/5/6", 61);
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFObject.absolutePosition 1/2/3\r\n");
        QTest::newRow("every byte") << QByteArray::fromStdString(test::byte_range(1))
                + "\nObject.absolutePosition 1,5/2/3";
        QTest::newRow("long line") << QByteArray(9000, 'x') + "\r\nObject.absolutePosition 1/2/3";
        QTest::newRow("notations") << QByteArray("\tobject.ABSOLUTEPOSITION  -1004.800/ 0,5/1E3  \r\n"
                                                 "Object.absolutePosition v_spawn_pos\r\n"
                                                 "Object.absolutePosition 1e-7/123456789012345678/0\r\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("failing line")
            << QByteArray("Object.absolutePosition 1/2/3\nObject.absolutePosition 1.5x/2/3\n");
        // 1E400 is beyond the largest double, about 1.8E308.
        QTest::newRow("overflow") << QByteArray("Object.absolutePosition 1E400/2/3\n");
        // v_late is used before its declaration, V_SPAWN differs in case from v_spawn, v_copy
        // takes its value from another variable, and v_passed is declared nowhere in the script.
        QTest::newRow("positions in variables")
            << QByteArray("Object.absolutePosition v_late\nvar v_spawn = 846.3891/153.3537/817.943\n"
                          "Object.absolutePosition V_SPAWN\n  CONST v_late = 1/2/3\nvar v_copy = v_spawn\n"
                          "Object.absolutePosition v_copy\nObject.absolutePosition v_passed\n");
        QTest::newRow("failing variable") << QByteArray("var v = 1/2x/3\nObject.absolutePosition 1/2/y\n"
                                                        "Object.absolutePosition v\n");
    }

    void sameBytes()
    {
        QFETCH(QByteArray, script);
        check_same_bytes(script, {}, false);
    }

    void sameBytesForPartOfAMap_data()
    {
        QTest::addColumn<QStringList>("area");
        QTest::addColumn<bool>("whole_map");
        QTest::newRow("area") << QStringList{"450", "-250", "550", "-150"} << false;
        QTest::newRow("whole map") << QStringList() << true;
    }

    void sameBytesForPartOfAMap()
    {
        QFETCH(QStringList, area);
        QFETCH(bool, whole_map);
        check_same_bytes(example("ridge-camp.con"), area, whole_map);
    }
};

// QTEST_MAIN sets up the application object that widgets need. The .moc include has to stay, since
// a Q_OBJECT class defined in a .cpp file gets its meta-object code from there.
QTEST_MAIN(TestEquivalence)
#include "tst_Equivalence.moc"
