#include "ScriptFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace kelvadrin {
namespace {

QString cannotOpen(const QString& fileName)
{
    return QStringLiteral("Cannot open file %1").arg(fileName);
}
QString cannotCreate(const QString& fileName)
{
    return QStringLiteral("Cannot create file %1").arg(fileName);
}
QString streamWriteError()
{
    return QStringLiteral("Stream write error");
}

constexpr qint64 chunkSize = 1 << 20;

qint64 writeChunk(const ChunkWriter& writer, QIODevice& device, const char* data, qint64 size)
{
    return writer ? writer(device, data, size) : device.write(data, size);
}

// Writes everything, in pieces so one failing call cannot write half silently.
bool writeAll(QIODevice& device, std::string_view bytes, const ChunkWriter& writer)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const qint64 size = static_cast<qint64>(std::min<std::size_t>(bytes.size() - done, chunkSize));
        const qint64 written = writeChunk(writer, device, bytes.data() + done, size);
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Devices and pipes cannot be renamed over; they get the bytes directly.
QString writeDirectly(const QString& fileName, std::string_view bytes, const ChunkWriter& writer)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return cannotCreate(fileName);
    const bool written = writeAll(file, bytes, writer) && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError ? QString() : streamWriteError();
}

struct FileStamp {
    qint64 size = 0;
    QDateTime modified;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stamp(const QString& fileName)
{
    const QFileInfo info(fileName);
    return {info.size(), info.lastModified()};
}

// Reads to the end rather than trusting the size: the file may be a pipe, or grow.
bool readToEnd(QFile& file, std::string& bytes)
{
    const qint64 expected = std::max<qint64>(file.size(), 0);
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(expected + chunkSize + 1));
    for (;;) {
        const std::size_t done = bytes.size();
        const auto room
            = static_cast<std::size_t>(std::max(chunkSize, expected - static_cast<qint64>(done) + 1));
        bytes.resize(done + room);
        const qint64 got = file.read(bytes.data() + done, static_cast<qint64>(room));
        bytes.resize(done + static_cast<std::size_t>(std::max<qint64>(got, 0)));
        if (got <= 0)
            return got == 0;
    }
}

} // namespace

ScriptRead readScriptFile(const QString& fileName)
{
    ScriptRead result;
    QFile file(fileName);
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly)) {
        result.error = cannotOpen(fileName);
        return result;
    }
    // A file rewritten while we read it is read again, so the text is the old
    // one or the new one rather than a mix of both.
    constexpr int attempts = 5;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        const FileStamp before = stamp(fileName);
        if (!readToEnd(file, result.bytes)) {
            result.bytes.clear();
            result.error = cannotOpen(fileName);
            return result;
        }
        if (file.isSequential() || stamp(fileName) == before || !file.seek(0))
            break;
    }
    return result;
}

QString writeScriptFile(const QString& fileName, std::string_view bytes, const ChunkWriter& writer)
{
    const QFileInfo target(fileName);
    if (target.exists() && !target.isFile() && !target.isDir())
        return writeDirectly(fileName, bytes, writer);
    QSaveFile file(fileName);
    if (target.isDir() || !file.open(QIODevice::WriteOnly))
        return cannotCreate(fileName);
    if (!writeAll(file, bytes, writer)) {
        file.cancelWriting();
        return streamWriteError();
    }
    // A full disk may only show here, when the data is flushed and synced.
    return file.commit() ? QString() : streamWriteError();
}

} // namespace kelvadrin
