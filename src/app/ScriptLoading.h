// A script file read for the upper box. A script that obviously cannot fit
// into memory is refused before it is read.
#pragma once

#include "ScriptFile.h"

#include <QString>

#include <string>

namespace kelvadrin {

struct LoadedScript {
    std::string text; // the file's bytes with every line break made CR LF
    QString error; // empty when the script was read
    FileIdentity identity; // the file as it was read
};

[[nodiscard]] LoadedScript load_script(const QString& file_name);

// The failure's message, with the name as the window shows it (and for
// not_text the line of the NUL byte).
[[nodiscard]] QString file_message(FileFailure failure, const QString& file_name, std::size_t line = 0);

// Tests make the reading fail halfway. Returns the previous hook.
ReadHook set_read_hook(ReadHook hook);

} // namespace kelvadrin
