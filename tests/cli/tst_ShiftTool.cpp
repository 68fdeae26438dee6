/*
 * Calls the tool's run() in the test's own process, with an argument list and string streams, and
 * checks the exit status, both output streams and the files left on disk. Before each test and
 * each data row, init() builds a fresh temporary folder with two good scripts and a bad one;
 * cleanup() then goes back to the start folder. Tests with relative names first make the temporary
 * folder the current one. The constants script and shifted are a matching pair of input and
 * expected output, so a change to one needs the same change to the other.
 */
#include "ShiftTool.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sstream>
#include <string>
#include <utility>

using namespace kelvadrin::cli;

namespace {

// Three lines, two of them position lines. The last has a leading tab and odd capitals, which must
// be recognized and then come out unchanged.
const std::string script = "Object.create Props/Crate_small\r\n"
                           "Object.absolutePosition 1083.89/23.45/1524.12\r\n"
                           "\tobject.ABSOLUTEPOSITION 0/0/0\r\n";
// The sums are 1083.89 + 10 = 1093.89, 23.45 + 0.5 = 23.95 and 1524.12 - 24.12 = 1500, the last
// written without a fraction.
const std::string shifted = "Object.create Props/Crate_small\r\n"
                            "Object.absolutePosition 1093.89/23.95/1500\r\n"
                            "\tobject.ABSOLUTEPOSITION 10/0.5/-24.12\r\n";
const QString offsets = QStringLiteral("10/0.5/-24.12");
// Has no CR LF of its own, so a test can put it at the very end of its input or add the line break
// itself.
const std::string badLine = "Object.absolutePosition 1083.89/2x/1524.12";

struct Outcome {
    int status;
    std::string out, err;
};

// The input is what the tool finds on standard input; left out, that stream is empty. Each call
// has its own streams, so nothing carries over between two runs in one test.
Outcome runTool(const QStringList& arguments, const std::string& input = {})
{
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = run(arguments, in, out, err);
    return {status, out.str(), err.str()};
}

using kelvadrin::test::putFile;

// A literal with any NUL in it.
template <std::size_t size> std::string bytes(const char (&text)[size])
{
    // The array size counts the NUL that ends the literal, so one is taken off. Giving the length
    // keeps the NULs inside, where a plain conversion would stop at the first.
    return std::string(text, size - 1);
}

// Expected messages are built in the local 8-bit encoding, because the temporary folder's path
// becomes part of some of them.
std::string local(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

} // namespace

class TestShiftTool : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder;
    // Read when the test object is made, before any test changes the current folder.
    const QString startFolder = QDir::currentPath();
    QString path(const QString& name) const { return folder->filePath(name); }

private slots:
    // Tests with relative names work in the temporary folder; Windows cannot
    // remove a folder that is still the current one.
    void cleanup() { QVERIFY(QDir::setCurrent(startFolder)); }

    void init()
    {
        // Assigning the new folder destroys the one from the previous test, which removes it from
        // disk. That relies on cleanup() having left it first.
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        putFile(path("a.con"), script);
        // One line without CR LF at its end, so a shifted copy also shows that the tool adds one.
        putFile(path("b.con"), "Object.absolutePosition 1/2/3");
        // The first line is good and the second fails, which is why messages about this file say
        // "bad.con:2".
        putFile(path("bad.con"), "Object.create X\r\n" + badLine + "\r\n");
    }

    // Found before any file is read: "missing.con" is never reported.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no --by") << QStringList{"missing.con"} << "missing --by DX/DY/DZ";
        QTest::newRow("--by without a value") << QStringList{"--by"} << "--by needs a value";
        QTest::newRow("two offsets") << QStringList{"--by", "1/2",
            "missing.con"} << "--by needs three offsets joined by '/', like 10/0.5/-24.12, not '1/2'";
        QTest::newRow("four offsets") << QStringList{
            "--by=1/2/3/4"} << "--by needs three offsets joined by '/', like 10/0.5/-24.12, not '1/2/3/4'";
        QTest::newRow("not a number")
            << QStringList{"--by", "1/2/x", "missing.con"} << "--by: 'x' is not a valid floating point value";
        // The comma is refused as a decimal point, whatever the system's locale.
        QTest::newRow("comma as decimal point")
            << QStringList{"--by", "1,5/2/3"} << "--by: '1,5' is not a valid floating point value";
        QTest::newRow("empty offset")
            << QStringList{"--by", "1//3"} << "--by: '' is not a valid floating point value";
        QTest::newRow("--output with two inputs") << QStringList{"--by", offsets, "-o", "out.con",
            "missing.con", "b.con"} << "--output takes a single input";
        QTest::newRow("--output with --in-place") << QStringList{"--by", offsets, "-o", "out.con", "-i",
            "missing.con"} << "--output and --in-place cannot be used together";
        QTest::newRow("two inputs to standard output")
            << QStringList{"--by", offsets, "missing.con", "b.con"} << "several input files need --in-place";
        // No file is named here, so the input is standard input, which cannot be replaced in
        // place.
        QTest::newRow("--in-place on standard input")
            << QStringList{"--by", offsets, "-i"} << "--in-place needs files, not standard input";
        QTest::newRow("unknown option")
            << QStringList{"--by", offsets, "--fast", "missing.con"} << "unknown option '--fast'";
        // Short flags cannot be joined: "-iv" is looked up as one option and not split into -i and
        // -v.
        QTest::newRow("grouped flags")
            << QStringList{"--by", offsets, "-iv", "missing.con"} << "unknown option '-iv'";
        QTest::newRow("flag with a value")
            << QStringList{"--by", offsets, "--in-place=yes", "missing.con"} << "--in-place takes no value";
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Outcome outcome = runTool(arguments, script);
        QCOMPARE(outcome.status, exitUsage);
        // A usage error must leave standard output empty, even though a good script waits on
        // standard input.
        QCOMPARE(outcome.out, std::string());
        QCOMPARE(outcome.err,
            "kelvadrin-shift: " + local(message)
                + "\nusage: kelvadrin-shift --by DX/DY/DZ [--output FILE | --in-place] [FILE...]\n");
    }

    void helpAndVersion()
    {
        // Help wins over the bad offsets before it and the unknown option after it.
        const Outcome help = runTool({"--by", "1/2", "--help", "--fast"});
        QCOMPARE(help.status, exitDone);
        QVERIFY(help.out.find("kelvadrin-shift --by 10/0.5/-24.12 -o moved.con outpost.con")
            != std::string::npos);
        QCOMPARE(help.err, std::string());
        const Outcome version = runTool({"--version"});
        QCOMPARE(version.status, exitDone);
        // The version macro must be a string literal, since it is joined to its neighbours at
        // compile time.
        QCOMPARE(version.out, std::string("kelvadrin-shift " KELVADRIN_VERSION "\n"));
    }

    // Every way of naming the offsets, the input and the standard streams.
    void toStandardOutput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<std::string>("expected");
        QTest::newRow("standard input") << QStringList{"--by", offsets} << shifted;
        QTest::newRow("'-' is standard input") << QStringList{"--by=" + offsets, "-"} << shifted;
        QTest::newRow("a file") << QStringList{"--by", offsets, "a.con"} << shifted;
        QTest::newRow("a file named like an option, after --")
            << QStringList{"--by", offsets, "--", "-o"} << shifted;
        // The value starts with '-' and is still taken as the value of --by, not as an option. 1 -
        // 1.5 gives -0.5, and the last line gains its CR LF.
        QTest::newRow("negative first offset, last line without CR LF") << QStringList{
            "b.con", "--by", "-1.5/0/0"} << std::string("Object.absolutePosition -0.5/2/3\r\n");
    }

    void toStandardOutput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(std::string, expected);
        QVERIFY(QDir::setCurrent(folder->path()));
        // Written for every row, though only the row with "--" reads it. Without "--" the name
        // would be taken for the option.
        putFile(path("-o"), script);
        const Outcome outcome = runTool(arguments, script);
        QCOMPARE(outcome.status, exitDone);
        QCOMPARE(outcome.out, expected);
        QCOMPARE(outcome.err, std::string());
    }

    void toOutputFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::newRow("-o") << QStringList{"--by", offsets, "-o", "out.con", "a.con"} << "out.con";
        QTest::newRow("--output=, over another file")
            << QStringList{"--output=b.con", "a.con", "--by", offsets} << "b.con";
        QTest::newRow("from standard input")
            << QStringList{"--by", offsets, "--output", "out.con"} << "out.con";
        // The input must be read in full before the output replaces it, or the result would be cut
        // short.
        QTest::newRow("over its own input")
            << QStringList{"--by", offsets, "-o", "a.con", "a.con"} << "a.con";
    }

    void toOutputFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        QVERIFY(QDir::setCurrent(folder->path()));
        const Outcome outcome = runTool(arguments, script);
        QCOMPARE(outcome.status, exitDone);
        QCOMPARE(outcome.out, std::string());
        QCOMPARE(outcome.err, std::string());
        QVERIFY(kelvadrin::test::fileContents(path(output)) == shifted);
        // Unless it is itself the output, the input file must stay as it was.
        if (output != "a.con")
            QVERIFY(kelvadrin::test::fileContents(path("a.con")) == script);
    }

    void inPlaceReplacesEveryFile()
    {
        const Outcome outcome = runTool({"-i", "--by", offsets, path("a.con"), path("b.con")});
        QCOMPARE(outcome.status, exitDone);
        QCOMPARE(outcome.out, std::string());
        QCOMPARE(outcome.err, std::string());
        QVERIFY(kelvadrin::test::fileContents(path("a.con")) == shifted);
        // 1 + 10 = 11, 2 + 0.5 = 2.5 and 3 - 24.12 = -21.12.
        QVERIFY(kelvadrin::test::fileContents(path("b.con")) == "Object.absolutePosition 11/2.5/-21.12\r\n");
        // Only the three files from init() may remain; hidden ones are listed too, so a leftover
        // temporary file would be noticed.
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    void inPlaceKeepsPermissions()
    {
        const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        QVERIFY(QFile::setPermissions(path("a.con"), owner));
        // The two files get different permissions, so giving both the same ones after the write
        // cannot pass where the system keeps them apart.
        QVERIFY(
            QFile::setPermissions(path("b.con"), owner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // Read back instead of using the values set above, as a system may not keep every flag;
        // Windows, for one, reports them differently.
        const auto before
            = std::make_pair(QFile::permissions(path("a.con")), QFile::permissions(path("b.con")));
        QCOMPARE(runTool({"--in-place", "--by", offsets, path("a.con"), path("b.con")}).status, exitDone);
        QVERIFY(kelvadrin::test::fileContents(path("a.con")) == shifted);
        QCOMPARE(QFile::permissions(path("a.con")), before.first);
        QCOMPARE(QFile::permissions(path("b.con")), before.second);
    }

    // One failing input stops every write, and each failing input is named.
    void allOrNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Failures are separated by spaces in the order of the arguments, each a file name with an
        // optional ":line". allOrNothing() builds the full messages from them.
        QTest::addColumn<QString>("failures");
        QTest::newRow("in place, the middle file fails")
            << QStringList{"-i", "--by", offsets, "a.con", "bad.con", "b.con"} << "bad.con:2";
        // The good file between the two failing ones shows that the tool goes on after the first
        // failure and still writes nothing.
        QTest::newRow("in place, two fail") << QStringList{"-i", "--by", offsets, "bad.con", "a.con",
            "missing.con"} << "bad.con:2 missing.con";
        QTest::newRow("to a file") << QStringList{"--by", offsets, "-o", "a.con", "bad.con"} << "bad.con:2";
        QTest::newRow("to standard output") << QStringList{"--by", offsets, "bad.con"} << "bad.con:2";
        // The offset passes the argument check and fails only when it is used, so the status is
        // exitFailed and not exitUsage. Each file is named with its first position line: 1 in
        // b.con, 2 in a.con.
        QTest::newRow("an offset too large for a double")
            << QStringList{"-i", "--by", "1E400/0/0", "b.con", "a.con"} << "b.con:1 a.con:2";
    }

    void allOrNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, failures);
        QVERIFY(QDir::setCurrent(folder->path()));
        const Outcome outcome = runTool(arguments);
        QCOMPARE(outcome.status, exitFailed);
        QCOMPARE(outcome.out, std::string());
        std::string expected;
        for (const QString& failure : failures.split(' ')) {
            // Takes the part before the colon: "bad.con:2" gives "bad.con", and "missing.con"
            // stays whole.
            const QString name = failure.section(':', 0, 0);
            // The line number stays in the prefix, so "bad.con:2" starts the message
            // "kelvadrin-shift: bad.con:2: ".
            expected += "kelvadrin-shift: " + local(failure) + ": ";
            if (name == "missing.con")
                expected += "Cannot open file missing.con\n";
            else if (name == "bad.con")
                expected += "'2x' is not a valid floating point value\n";
            else
                expected += "Floating point overflow\n";
        }
        QCOMPARE(outcome.err, expected);
        QVERIFY(kelvadrin::test::fileContents(path("a.con")) == script);
        QVERIFY(kelvadrin::test::fileContents(path("b.con")) == "Object.absolutePosition 1/2/3");
        // No output or temporary file may be left behind by the failed run.
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    void failingLineOfStandardInput()
    {
        // The script's three lines end with CR LF, so the bad line is the fourth. The good lines
        // before it must not reach standard output, and "-" stands for the file name in the
        // message.
        const Outcome outcome = runTool({"--by", offsets}, script + badLine);
        QCOMPARE(outcome.status, exitFailed);
        QCOMPARE(outcome.out, std::string());
        QCOMPARE(
            outcome.err, std::string("kelvadrin-shift: -:4: '2x' is not a valid floating point value\n"));
    }

    void unreadableInputs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.con";
        QTest::newRow("folder") << "folder";
    }

    void unreadableInputs()
    {
        QFETCH(QString, name);
        // Opening a folder as a file must fail with the same message as a missing file.
        QVERIFY(QDir(folder->path()).mkpath("folder"));
        const Outcome outcome = runTool({"--by", offsets, path(name)});
        QCOMPARE(outcome.status, exitFailed);
        QCOMPARE(outcome.out, std::string());
        QCOMPARE(outcome.err,
            "kelvadrin-shift: " + local(path(name)) + ": Cannot open file " + local(path(name)) + "\n");
    }

    void writeFailures()
    {
        // The folder "nowhere" is never made, so the output file cannot be created although the
        // input is good.
        const QString target = path("nowhere/out.con");
        const Outcome toFile = runTool({"--by", offsets, "-o", target, path("a.con")});
        QCOMPARE(toFile.status, exitFailed);
        QCOMPARE(
            toFile.err, "kelvadrin-shift: " + local(target) + ": Cannot create file " + local(target) + "\n");

        std::istringstream in(script);
        std::ostringstream out, err;
        // The stream is broken before the run, so the shift itself succeeds and the failure comes
        // from writing. Standard output is named "-" in the message, like standard input.
        out.setstate(std::ios::badbit);
        QCOMPARE(run({"--by", offsets}, in, out, err), exitFailed);
        QCOMPARE(err.str(), std::string("kelvadrin-shift: -: Stream write error\n"));
    }

    void verboseCountsPositionLines()
    {
        QVERIFY(QDir::setCurrent(folder->path()));
        const Outcome inPlace = runTool({"-v", "-i", "--by", offsets, "a.con", "b.con"});
        QCOMPARE(inPlace.status, exitDone);
        // Counts go to standard error, which keeps standard output free for the script. One line
        // takes the singular; two and, further down, zero take the plural.
        QCOMPARE(inPlace.err,
            std::string("kelvadrin-shift: a.con: 2 position lines shifted\n"
                        "kelvadrin-shift: b.con: 1 position line shifted\n"));
        const Outcome piped = runTool({"--verbose", "--by", offsets}, "no positions");
        // A text without position lines is no failure: it passes through and gains only the CR LF
        // at its end.
        QCOMPARE(piped.out, std::string("no positions\r\n"));
        QCOMPARE(piped.err, std::string("kelvadrin-shift: -: 0 position lines shifted\n"));
    }

    // The window's line breaks and its cut at the first NUL reach the output.
    void loadsAsTheWindowDoes_data()
    {
        QTest::addColumn<std::string>("input");
        QTest::addColumn<std::string>("expected");
        QTest::newRow("LF") << std::string("A\nObject.absolutePosition 1/2/3\n")
                            << std::string("A\r\nObject.absolutePosition 11/2.5/-21.12\r\n");
        // A lone CR is a line break of its own, so CR CR LF makes two breaks and leaves an empty
        // line between B and C.
        QTest::newRow("lone CR, CR CR LF")
            << std::string("A\rB\r\r\nC") << std::string("A\r\nB\r\n\r\nC\r\n");
        // Everything from the NUL on is dropped. The B before it is then the last line and gets a
        // CR LF.
        QTest::newRow("NUL") << bytes("Object.absolutePosition 1/2/3\r\nB\0C\r\nD")
                             << std::string("Object.absolutePosition 11/2.5/-21.12\r\nB\r\n");
        // Nothing is left before the NUL, and empty input gives empty output, without an added CR
        // LF.
        QTest::newRow("NUL first") << bytes("\0A\r\n") << std::string();
    }

    void loadsAsTheWindowDoes()
    {
        QFETCH(std::string, input);
        QFETCH(std::string, expected);
        putFile(path("in.con"), input);
        // The same bytes go in once through standard input and once from a file, and both ways
        // must give the same text.
        for (const QString& name : {QStringLiteral("-"), path("in.con")}) {
            const Outcome outcome = runTool({"--by", offsets, name}, input);
            QCOMPARE(outcome.status, exitDone);
            QCOMPARE(outcome.out, expected);
        }
    }
};

// Starts the tests with a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestShiftTool)
#include "tst_ShiftTool.moc"
