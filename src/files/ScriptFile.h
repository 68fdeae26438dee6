// Reading and writing script files whole, as bytes. QtCore only, so the window
// and the command-line tool share it.
#pragma once

#include <QString>

#include <functional>
#include <string>
#include <string_view>

class QIODevice;

namespace kelvadrin {

struct ScriptRead {
    std::string bytes;
    QString error; // empty when the file was read
};

// The file's bytes, from the first to the last, unchanged; or
// "Cannot open file NAME" when it does not exist, is a folder or cannot be read.
[[nodiscard]] ScriptRead readScriptFile(const QString& fileName);

// Writes one piece of the text; returns the bytes written or -1. Tests put a
// failing writer here.
using ChunkWriter = std::function<qint64(QIODevice& device, const char* data, qint64 size)>;

// Replaces `fileName` with `bytes`, byte for byte. A regular file (or a new
// one) is replaced atomically: the text goes into a temporary file beside it,
// which then takes the name; on any failure the old file stays as it was.
// A device or pipe is written directly. Returns an empty text, or
// "Cannot create file NAME" or "Stream write error".
[[nodiscard]] QString writeScriptFile(
    const QString& fileName, std::string_view bytes, const ChunkWriter& writer = {});

} // namespace kelvadrin
