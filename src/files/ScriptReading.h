// Reading script files whole, as bytes, on the standard library and the
// operating system alone, so the window and the command-line tool share it on
// every system.
#pragma once

#include "FileBytes.h"
#include "FileFailure.h"
#include "FileIdentity.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kelvadrin {

struct ScriptRead {
    FileBytes bytes;
    FileFailure failure = FileFailure::none;
    // For not_text: the line, counted from 1, that holds the first NUL byte.
    std::size_t nul_line = 0;
    // The file as it was read, for a later save over it to check; without
    // the hash of its bytes, which a caller that saves over the file adds
    // (content_hash in ContentHash.h), as it costs a pass over them.
    FileIdentity identity;
};

// Called after each piece a read takes from the file (counting the attempts
// from 0); tests change the file here.
using ReadHook = std::function<void(int attempt, std::size_t piece)>;

// The file's bytes, from the first to the last, unchanged, every one of them
// read from the file: a file that changes while it is read is read again, and
// one that is still changing after a few attempts fails with cannot_open, so
// the text is one the file held. Fails with cannot_open when the file does
// not exist, is a folder or cannot be read, and with not_text when it holds a
// NUL byte, which no text script holds: a UTF-16 text, a picture, a damaged
// file would otherwise be taken for a script and saved cut or changed.
[[nodiscard]] ScriptRead read_script_file(const std::filesystem::path& name, const ReadHook& hook = {});

// A script as a window's box holds it: read as read_script_file reads it,
// with the hash of its bytes, its line breaks made CR LF. The file's bytes are given back before it
// returns, so that only the text is held when a box takes it.
struct ScriptText {
    std::string text;
    FileFailure failure = FileFailure::none;
    std::size_t nul_line = 0; // as ScriptRead's
    FileIdentity identity;
};
[[nodiscard]] ScriptText read_script_text(const std::filesystem::path& name, const ReadHook& hook = {});

// Where the file is now, if it is there: for a caller that remembers a file it
// has written.
[[nodiscard]] std::optional<FileIdentity> file_identity(const std::filesystem::path& name) noexcept;

} // namespace kelvadrin
