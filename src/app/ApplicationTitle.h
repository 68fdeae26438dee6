#pragma once

#include <QString>

namespace kelvadrin {

// The title the program goes by, from its own file name by the core's rule
// (application_title_for): "C:\Tools\KELVADRIN.EXE" gives "Kelvadrin".
[[nodiscard]] QString applicationTitleFor(const QString& programPath);

} // namespace kelvadrin
