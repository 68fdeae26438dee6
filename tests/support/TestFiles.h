// Small helpers for tests that read and write real files in temporary folders.
#pragma once

#include <QFile>
#include <QTest>

#include <string>
#include <string_view>

namespace kelvadrin::test {

// The file's bytes, or "<unreadable>".
inline std::string fileContents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<unreadable>";
}

// Writes the bytes; a failure fails the calling test.
inline void putFile(const QString& fileName, std::string_view bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

// Every byte value from `first` to 0xFF, in order, CR and LF left out on request.
inline std::string byteRange(int first, bool withLineBreaks = true)
{
    std::string bytes;
    for (int b = first; b < 256; ++b) {
        if (withLineBreaks || (b != '\r' && b != '\n'))
            bytes += static_cast<char>(b);
    }
    return bytes;
}

} // namespace kelvadrin::test
