#pragma once

#include <QString>

namespace kelvadrin {

// The title the program goes by, from its own file name: the part after the
// last "/" or "\", cut at the first ".", every character after the first
// lower-cased ("C:\Tools\KELVADRIN.EXE" gives "Kelvadrin").
[[nodiscard]] QString applicationTitleFor(const QString& programPath);

} // namespace kelvadrin
