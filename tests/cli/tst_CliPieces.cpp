// The parts of the command-line tool that split the work: the shift in
// pieces, the file shifted in parts as it is read, the line-break check.
#include "FileShift.h"
#include "ParallelShift.h"
#include "ScriptInput.h"

#include "lines.h"
#include "shift.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>
#include <string>
#include <utility>

using namespace kelvadrin;
using namespace kelvadrin::cli;

namespace {

// The pieces, the file parts and the whole-text shift they are compared with all take these same
// three texts, so a difference in a result can only come from the splitting.
const OffsetTexts offsets{"10", "0.5", "-24.12"};

// Position lines, other lines, an empty line, lone CR and LF inside lines,
// and no CR LF at the end.
const std::string mixed = "Object.create A\r\n"
                          "Object.absolutePosition 1/2/3\r\n"
                          "\r\n"
                          "  Object.absolutePosition -0.5/0,25/7\r\n"
                          "lone\rCR\nLF\r\n"
                          "Object.absolutePosition 1083.89/23.45/1524.12\r\n"
                          "Object.absolutePosition v_spawn\r\n"
                          "Object.absolutePosition 0/0/0";

// Returns the name of the written file, or an empty string if opening or writing failed, which the
// caller checks before going on. The file is closed when the QFile goes out of scope, so its bytes
// are on disk before the name is used.
QString writeFile(const QTemporaryDir& folder, const std::string& bytes)
{
    const QString name = folder.filePath("parts.con");
    QFile file(name);
    // The file is opened without QIODevice::Text, because on Windows that flag would turn each LF
    // into CR LF and spoil the rows about lone line breaks.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0)
        return {};
    return name;
}

// The same with only CR LF between its lines, as files mostly are.
const std::string script = "Object.create A\r\n"
                           "Object.absolutePosition 1/2/3\r\n"
                           "\r\n"
                           "  Object.absolutePosition -0.5/0,25/7\r\n"
                           "Object.absolutePosition 1083.89/23.45/1524.12\r\n"
                           "Object.absolutePosition v_spawn\r\n"
                           "Object.absolutePosition 0/0/0";

} // namespace

// Each split way of working is held against the plain one: the whole text shifted by a single
// call. Expected texts and failures are therefore computed, not written out in the rows.
class TestCliPieces : public QObject {
    Q_OBJECT

private slots:
    void piecesJoinToTheWhole_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<bool>("cuts"); // into more than one piece
        QTest::newRow("mixed") << mixed << true;
        QTest::newRow("ends with CR LF") << mixed + "\r\n" << true;
        QTest::newRow("ends with an empty line") << mixed + "\r\n\r\n" << true;
        // Without a line break there is nowhere to cut, so one piece is expected for every count.
        QTest::newRow("one long line") << std::string(100, 'x') << false;
        QTest::newRow("only line breaks") << std::string("\r\n\r\n\r\n\r\n") << true;
        QTest::newRow("empty") << std::string() << false;
        QTest::newRow("fails in the last line") << mixed + "\r\nObject.absolutePosition 1/2/x" << true;
        // Here two pieces can fail in the same run. The failure handed back must be the one the
        // whole shift names, wherever the cuts fall.
        QTest::newRow("fails twice") << "Object.absolutePosition 1/y/3\r\n" + mixed
                + "\r\nObject.absolutePosition 1/2/x"
                                     << true;
        // 1E400 is beyond the range of a double, which ends near 1.8E308. Good lines stand on both
        // sides of it.
        QTest::newRow("overflow") << mixed + "\r\nObject.absolutePosition 1E400/0/0\r\n" + mixed << true;
    }

    void piecesJoinToTheWhole()
    {
        QFETCH(std::string, text);
        QFETCH(bool, cuts);
        const ShiftResult whole = shift_positions(text, offsets, '.');
        for (std::size_t count = 1; count <= 8; ++count) {
            ShiftedScript cut = shiftInPieces(text, offsets, count);
            // Not const, because the pieces are moved out of it at the end of the loop.
            QCOMPARE(cut.failure.has_value(), whole.failure.has_value());
            if (whole.failure) {
                QCOMPARE(cut.failure->line, whole.failure->line);
                QCOMPARE(cut.failure->message, whole.failure->message);
                // After a failure only its line and message count; the pieces and the "cuts"
                // column are not looked at.
                continue;
            }
            // The count is an upper limit: a text with few lines may give fewer pieces.
            QVERIFY(cut.pieces.size() <= count);
            // With a count of 1 even a text that can be cut must stay whole. From 2 on, "cuts"
            // decides.
            QCOMPARE(cut.pieces.size() > 1, cuts && count > 1);
            QCOMPARE(cut.shiftedLines, whole.shifted_lines);
            // This comes last because it moves the pieces away, and the size checks above still
            // need them.
            QVERIFY(joinPieces(std::move(cut.pieces)) == whole.text);
        }
    }

    void lineBreakCheck_data()
    {
        QTest::addColumn<std::string>("bytes");
        QTest::newRow("empty") << std::string();
        QTest::newRow("CR LF") << std::string("A\r\nB\r\n");
        QTest::newRow("no break") << std::string("AB");
        QTest::newRow("LF") << std::string("A\nB");
        QTest::newRow("LF first") << std::string("\nA");
        QTest::newRow("CR last") << std::string("A\r");
        QTest::newRow("CR CR LF") << std::string("A\r\r\nB");
        QTest::newRow("CR LF LF") << std::string("A\r\n\nB");
        QTest::newRow("LF CR") << std::string("A\n\rB");
        // The length is given because a string built from the bare literal would end at the NUL.
        QTest::newRow("NUL") << std::string("A\0B", 3);
        // Length 4 takes in A, CR, LF and the written NUL, but not the one that ends the literal.
        QTest::newRow("NUL last") << std::string("A\r\n\0", 4);
    }

    void lineBreakCheck()
    {
        QFETCH(std::string, bytes);
        // The check must say yes exactly when normalizing would leave the bytes as they are, so
        // the rows need no column for the expected answer.
        QCOMPARE(hasWindowLineBreaks(bytes), normalize_line_breaks(bytes) == bytes);
    }

    // Against the general way: the window's text of the bytes, shifted whole.
    void fileInParts_data()
    {
        QTest::addColumn<std::string>("bytes");
        QTest::newRow("script") << script;
        QTest::newRow("ends with CR LF") << script + "\r\n";
        QTest::newRow("ends with an empty line") << script + "\r\n\r\n";
        // The line has 229 characters, more than every step in the test but 4096. Its last number
        // is about 3E200, still in the range of a double, so it is the length that is tested and
        // not an overflow.
        QTest::newRow("a line longer than a read")
            << script + "\r\nObject.absolutePosition 1/2/3" + std::string(200, '0') + "\r\n" + script;
        QTest::newRow("a line longer than a part") << std::string(200, 'x') + "\r\n" + script;
        QTest::newRow("only line breaks") << std::string("\r\n\r\n\r\n\r\n\r\n\r\n");
        QTest::newRow("empty") << std::string();
        // The bad line is the 15th of the file, behind two copies of the seven-line script. A line
        // number counted from the start of a part would come out too small.
        QTest::newRow("fails late") << script + "\r\n" + script + "\r\nObject.absolutePosition 1/2/x\r\n"
                + script;
        QTest::newRow("fails early and late")
            << "Object.absolutePosition 1/y/3\r\n" + script + "\r\nObject.absolutePosition 1/2/x";
        QTest::newRow("overflow") << script + "\r\nObject.absolutePosition 1E400/0/0\r\n" + script;
        QTest::newRow("LF") << std::string("A\nObject.absolutePosition 1/2/3\nB\n");
        QTest::newRow("LF at a part's start") << script + "\r\n\n" + script;
        // The LF is the third byte, so it falls at the very end of a step of 3.
        QTest::newRow("LF across two reads") << "AB\nCD\r\n" + script;
        QTest::newRow("CR across two reads") << "A\rBC\r\n" + script;
        QTest::newRow("lone CR late") << script + "\r\n" + script + "\rB\r\n";
        QTest::newRow("CR last") << script + "\r";
        QTest::newRow("NUL late") << script + "\r\n" + script + std::string(1, '\0') + "B";
        QTest::newRow("NUL before a failure")
            << script + std::string(1, '\0') + "\r\nObject.absolutePosition 1/2/x\r\n" + script;
        QTest::newRow("failure before a lone LF") << "Object.absolutePosition 1/2/x\r\n" + script + "\nB\r\n";
    }

    void fileInParts()
    {
        QFETCH(std::string, bytes);
        QTemporaryDir folder;
        const QString name = writeFile(folder, bytes);
        QVERIFY(!name.isEmpty());
        // The file holds the raw bytes, so they are normalized here before the whole shift.
        const ShiftResult whole = shift_positions(normalize_line_breaks(bytes), offsets, '.');
        for (const std::size_t parts : {1U, 2U, 3U, 5U}) {
            // Small steps put borders inside lines and between CR and LF; 4096 takes in each of
            // these files at once.
            for (const std::size_t step : {1U, 3U, 8U, 64U, 4096U}) {
                std::optional<ShiftedScript> cut = shiftFileInParts(name, offsets, parts, step);
                // No result is accepted only for bytes whose line breaks are not the window's. If
                // a result does come for such bytes, it must still match the whole shift.
                if (!hasWindowLineBreaks(bytes) && !cut)
                    continue; // left to the general way
                QVERIFY(cut);
                QCOMPARE(cut->failure.has_value(), whole.failure.has_value());
                if (whole.failure) {
                    QCOMPARE(cut->failure->line, whole.failure->line);
                    QCOMPARE(cut->failure->message, whole.failure->message);
                    continue;
                }
                QCOMPARE(cut->shiftedLines, whole.shifted_lines);
                QVERIFY(joinPieces(std::move(cut->pieces)) == whole.text);
            }
        }
    }

    // A missing file and a folder both give no result at all, rather than a result that holds a
    // failure.
    void fileInPartsNeedsAPlainFile()
    {
        QTemporaryDir folder;
        QVERIFY(!shiftFileInParts(folder.filePath("missing.con"), offsets, 2));
        QVERIFY(!shiftFileInParts(folder.path(), offsets, 2));
    }

    void standardInputFailure()
    {
        std::istringstream broken("text");
        // The stream is broken before the first read, so the text in it must not be taken for
        // input.
        broken.setstate(std::ios::badbit);
        QCOMPARE(readScriptInput("-", broken).error, QString("Stream read error"));
    }
};

QTEST_GUILESS_MAIN(TestCliPieces)
#include "tst_CliPieces.moc"
