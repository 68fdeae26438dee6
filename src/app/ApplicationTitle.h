#pragma once

#include <QString>

namespace kelvadrin {

// The title the program goes by, from its own file name by both windows' rule
// (WindowText.h, on UTF-8): "C:\Tools\KELVADRIN.EXE" gives "Kelvadrin".
[[nodiscard]] QString application_title_for(const QString& program_path);

} // namespace kelvadrin
