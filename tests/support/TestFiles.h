// Small helpers for tests that read and write real files in temporary folders.
#pragma once

#include <QFile>
#include <QTest>

#include <string>
#include <string_view>

namespace kelvadrin::test {

// The file's bytes, or "<unreadable>".
inline std::string file_contents(const QString& file_name)
{
    QFile file(file_name);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<unreadable>";
}

// Writes the bytes; a failure fails the calling test.
inline void put_file(const QString& file_name, std::string_view bytes)
{
    QFile file(file_name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

// Every byte value from `first` to 0xFF, in order, CR and LF left out on request.
inline std::string byte_range(int first, bool with_line_breaks = true)
{
    std::string bytes;
    for (int b = first; b < 256; ++b) {
        if (with_line_breaks || (b != '\r' && b != '\n'))
            bytes += static_cast<char>(b);
    }
    return bytes;
}

} // namespace kelvadrin::test
