/*
 * Tests the Qt functions readScriptFile and writeScriptFile, which report failure as a message and
 * success as an empty string. A fresh temporary folder is made before each test and each data row,
 * so no test sees another's files. Failures are brought about by a ChunkWriter that stands in for
 * the device's write, and by real conditions such as a full file system, a folder in the target's
 * place or /dev/full. After a failed save the tests look at the old text and at what is left in
 * the folder.
 */
#include "ScriptFile.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace kelvadrin;

namespace {

using test::fileContents;
using test::putFile;

std::string everyByte()
{
    return test::byteRange(0);
}

} // namespace

class TestScriptFile : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init can replace it; destroying the old QTemporaryDir removes its
    // folder and what is in it.
    std::unique_ptr<QTemporaryDir> folder;
    QString path(const QString& name) const { return folder->filePath(name); }
    // Hidden files are listed too, or a left temporary file whose name starts with a dot would be
    // missed. Folders are not listed.
    QStringList files() const { return QDir(folder->path()).entryList(QDir::Files | QDir::Hidden); }

private slots:
    // Qt Test calls this before each test function, and again for each row of its data function. A
    // failed QVERIFY here keeps the test itself from running.
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
    }

    void readsEveryByte()
    {
        putFile(path("all.con"), everyByte());
        const ScriptRead read = readScriptFile(path("all.con"));
        QCOMPARE(read.error, QString());
        QVERIFY(read.bytes == everyByte());
    }

    void readFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.con";
        QTest::newRow("folder") << "folder";
        QTest::newRow("in a missing folder") << "nowhere/x.con";
    }

    void readFailures()
    {
        QFETCH(QString, name);
        QVERIFY(QDir(folder->path()).mkpath("folder"));
        const ScriptRead read = readScriptFile(path(name));
        // The message repeats the path just as the caller gave it, folder included.
        QCOMPARE(read.error, "Cannot open file " + path(name));
        QVERIFY(read.bytes.empty());
    }

    void writesByteForByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << QByteArray("A\r\nB\r\n") << false;
        QTest::newRow("replaces a longer file") << QByteArray("short") << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("every byte") << QByteArray::fromStdString(everyByte()) << false;
        // The 17 extra bytes leave a short last chunk, which must be written as well.
        QTest::newRow("several chunks") << QByteArray(3 * 1024 * 1024 + 17, 'x') << true;
    }

    void writesByteForByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, existing);
        if (existing)
            putFile(path("out.con"), std::string(10000, 'o'));
        // A null QString compares equal to an empty one, so this passes for either form of "no
        // error".
        QCOMPARE(writeScriptFile(path("out.con"), bytes.toStdString()), QString());
        QVERIFY(fileContents(path("out.con")) == bytes.toStdString());
        QCOMPARE(files(), QStringList{"out.con"});
    }

    void createFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing folder") << "nowhere/x.con";
        QTest::newRow("name of a folder") << "folder";
    }

    void createFailures()
    {
        QFETCH(QString, name);
        QVERIFY(QDir(folder->path()).mkpath("folder"));
        QCOMPARE(writeScriptFile(path(name), "text"), "Cannot create file " + path(name));
        QVERIFY(QFileInfo(path("folder")).isDir());
    }

    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("failAt"); // the writer call that fails
        QTest::newRow("first piece") << 0;
        QTest::newRow("after a piece") << 1;
    }

    void failedWriteKeepsTheOldFile()
    {
        QFETCH(int, failAt);
        putFile(path("keep.con"), "old text\r\n");
        int calls = 0;
        // Passes each piece on to the device until call number failAt, which returns -1 as
        // QIODevice::write does on an error. With failAt 1, call 0 is really written and call 1
        // fails, so the new text is already partly on disk.
        const ChunkWriter failing = [&](QIODevice& device, const char* data, qint64 size) -> qint64 {
            return calls++ == failAt ? -1 : device.write(data, size);
        };
        const std::string big(3 * 1024 * 1024, 'n');
        QCOMPARE(writeScriptFile(path("keep.con"), big, failing), QString("Stream write error"));
        QVERIFY(fileContents(path("keep.con")) == "old text\r\n");
        QCOMPARE(files(), QStringList{"keep.con"});
    }

    void failedCommitLeavesNoTrace_data()
    {
        QTest::addColumn<bool>("folderGoes"); // else a folder takes the target's name
        QTest::newRow("folder disappears") << true;
        QTest::newRow("rename fails") << false;
    }

    void failedCommitLeavesNoTrace()
    {
        QFETCH(bool, folderGoes);
        QVERIFY(QDir(folder->path()).mkpath("sub"));
        const QString target = path("sub/out.con");
        if (folderGoes)
            putFile(target, "old");
        // The disk is changed during the write, and the bytes are still passed on. The target did
        // not exist in the rename row, so a folder can take its name; the file inside keeps that
        // folder from being empty.
        const ChunkWriter meddling = [&](QIODevice& device, const char* data, qint64 size) -> qint64 {
            if (folderGoes)
                QDir(path("sub")).removeRecursively();
            else if (QDir(path("sub")).mkpath("out.con"))
                putFile(target + "/inside", "x");
            return device.write(data, size);
        };
        QCOMPARE(writeScriptFile(target, "new text", meddling), QString("Stream write error"));
        if (folderGoes) {
            QVERIFY(!QFileInfo::exists(path("sub")));
        } else {
            // Folders must be listed here, which files() does not do, because out.con is now a
            // folder itself.
            QCOMPARE(QDir(path("sub")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList{"out.con"});
            QVERIFY(QFileInfo(target).isDir());
        }
    }

    // A small filesystem that fills up part-way: needs mount rights (root on Linux).
    void fullDiskKeepsTheOldFile()
    {
        if (!QFileInfo::exists("/proc/mounts"))
            QSKIP("needs Linux");
        QVERIFY(QDir(folder->path()).mkpath("tiny"));
        const QString tiny = path("tiny");
        QProcess mount;
        // The old 10000 bytes fit into 64 KiB, but the new text of 1 MiB does not, so the device
        // runs full during the save.
        mount.start("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", tiny});
        if (!mount.waitForFinished() || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
            QSKIP("cannot mount a small filesystem here");
        // Set up only once the mount has succeeded. It runs on every way out, including the early
        // return of a failed QVERIFY, so the temporary folder is not removed with a file system
        // still mounted in it.
        const auto unmount = qScopeGuard([&] { QProcess::execute("umount", {tiny}); });
        const QString target = tiny + "/keep.con";
        putFile(target, std::string(10000, 'o'));
        QCOMPARE(writeScriptFile(target, std::string(1 << 20, 'n')), QString("Stream write error"));
        QVERIFY(fileContents(target) == std::string(10000, 'o'));
        QCOMPARE(QDir(tiny).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.con"});
    }

    // A file rewritten in place while it is read gives a text it held at one
    // moment: the old or the new one, or the start of one while it was being
    // written (a busy machine can pause the writer there), never a mix.
    void fileRewrittenWhileRead()
    {
        // The two texts differ in letter and length, so a read that joins parts of both is a
        // prefix of neither.
        const std::string a(300000, 'a');
        const std::string b(200000, 'b');
        putFile(path("moving.con"), a);
        std::atomic<bool> done = false;
        std::thread writer([&] {
            for (int i = 0; !done; ++i) {
                QFile file(path("moving.con"));
                if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                    // The file starts out as a, so round 0 writes b, round 1 writes a, and so on.
                    const std::string& text = i % 2 ? a : b;
                    file.write(text.data(), static_cast<qint64>(text.size()));
                }
                file.close();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        int mixed = 0;
        for (int i = 0; i < 200; ++i) {
            const ScriptRead read = readScriptFile(path("moving.con"));
            // An empty read counts as held, as the start of either text; it can happen between the
            // truncation and the write.
            const bool held = a.starts_with(read.bytes) || b.starts_with(read.bytes);
            // A read that reports an error is not counted: only a mixed text passed off as good
            // is.
            mixed += read.error.isEmpty() && !held ? 1 : 0;
        }
        // The writer must be stopped and joined before QCOMPARE, which returns from the function
        // on a failure. Destroying a thread that is still joinable would end the whole program.
        done = true;
        writer.join();
        QCOMPARE(mixed, 0);
    }

    void keepsPermissionsAndLinks()
    {
        putFile(path("target.con"), "old");
        const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(path("target.con"), permissions));
        // Read back instead of reusing the value set, because Qt also reports the current user's
        // rights, which were not among the flags given.
        const QFileDevice::Permissions before = QFile::permissions(path("target.con"));
        if (!QFile::link(path("target.con"), path("link.con")))
            QSKIP("no symbolic links here");
        // Saving through the link must change the file it points to. Replacing the link itself
        // would leave target.con with its old text.
        QCOMPARE(writeScriptFile(path("link.con"), "new"), QString());
        QVERIFY(QFileInfo(path("link.con")).isSymLink());
        QVERIFY(fileContents(path("target.con")) == "new");
        QCOMPARE(QFile::permissions(path("target.con")), before);
    }

    void writesDevicesDirectly()
    {
        if (!QFileInfo::exists("/dev/null") || !QFileInfo::exists("/dev/full"))
            QSKIP("no /dev/null or /dev/full here");
        QCOMPARE(writeScriptFile("/dev/null", "text"), QString());
        // /dev/full accepts being opened but fails writes for lack of space, so an error that
        // comes only when buffered data is flushed has to be reported too.
        QCOMPARE(writeScriptFile("/dev/full", "text"), QString("Stream write error"));
        // Had the save replaced /dev/null by renaming a new file over it, a regular file would
        // stand there now.
        QVERIFY(QFileInfo("/dev/null").exists() && !QFileInfo("/dev/null").isFile());
    }
};

// Makes a main with a QCoreApplication, so no display is needed. The .moc file is included after
// it because a Q_OBJECT class defined in a .cpp file needs its generated code in the same unit.
QTEST_GUILESS_MAIN(TestScriptFile)
#include "tst_ScriptFile.moc"
