// The one writer of an edited script's text.
#pragma once

#include "apply.h"
#include "lines.h"

#include <span>
#include <string>
#include <string_view>

namespace kelvadrin {

// Appends to `out` the text with each edit written in: every source line
// followed by CR LF, the last one included (with LineBreaks::any each line
// break made CR LF on the way), and where an edit stands, the coordinates a
// transform rewrote written with "." as the decimal point (15 significant
// digits) in place of their text, the others and the "/" between them kept.
// A line whose coordinates are all rewritten keeps what stands before the
// first and gets the new values joined by "/". The edits are in line order,
// within the text. (A text with LineBreaks::any whose breaks are all CR LF
// is written faster as LineBreaks::crlf_only.)
void write_edits(std::string& out, std::string_view text, std::span<const Edit> edits, LineBreaks breaks);

} // namespace kelvadrin
