#pragma once

#include <QString>

namespace kelvadrin {

// The title the program goes by, from its own file name by the core's rule
// (application_title_for on UTF-8): "C:\Tools\KELVADRIN.EXE" gives "Kelvadrin".
[[nodiscard]] QString application_title_for(const QString& program_path);

} // namespace kelvadrin
