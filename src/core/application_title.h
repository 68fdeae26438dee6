// The title the program goes by: the caption of its error boxes.
#pragma once

#include <string>
#include <string_view>

namespace kelvadrin {

// From the program's own file name, in UTF-8: the part after the last "/" or
// "\", cut at the first ".", every character after the first lower-cased
// ("C:\Tools\KELVADRIN.EXE" gives "Kelvadrin"). Lower-casing covers the Latin,
// Greek, Cyrillic and Armenian letters; others, and bytes that are not UTF-8,
// stay as they are.
[[nodiscard]] std::string application_title_for(std::string_view program_path);

} // namespace kelvadrin
