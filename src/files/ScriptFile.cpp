#include "ScriptFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <limits>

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

} // namespace

ScriptRead readScriptFile(const QString& fileName)
{
    ScriptRead result;
    QFile file(fileName);
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly)) {
        result.error = cannotOpen(fileName);
        return result;
    }
    // Read to the end rather than trust the size: the file may be a pipe, or grow.
    const qint64 expected = file.size();
    if (expected > 0)
        result.bytes.reserve(static_cast<std::size_t>(expected));
    std::string chunk(static_cast<std::size_t>(chunkSize), '\0');
    for (;;) {
        const qint64 got = file.read(chunk.data(), chunkSize);
        if (got < 0) {
            result.bytes.clear();
            result.error = cannotOpen(fileName);
            return result;
        }
        if (got == 0)
            break;
        result.bytes.append(chunk, 0, static_cast<std::size_t>(got));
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
