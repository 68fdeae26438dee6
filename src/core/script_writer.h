// The one writer of an edited script's text.
#pragma once

#include "apply.h"
#include "lines.h"

#include <span>
#include <string>
#include <string_view>

namespace kelvadrin {

// What the writer does with the line breaks of the text it copies.
enum class BreaksWritten {
    // Every line followed by CR LF, the last one included, as a box saves it.
    made_crlf,
    // Each line keeps its own break (CR LF, a lone CR or a lone LF), and a
    // last line without one stays so: a diff shows only the moved lines.
    kept,
};

// Appends to `out` the text with each edit written in: every source line
// followed by CR LF, the last one included (with LineBreaks::any each line
// break made CR LF on the way), or with BreaksWritten::kept every byte
// between the edits as it stands; and where an edit stands, the coordinates a
// transform rewrote written with "." as the decimal point (15 significant
// digits) in place of their text, the others and the "/" between them kept.
// A line whose coordinates are all rewritten keeps what stands before the
// first and gets the new values joined by "/". The edits are in line order,
// within the text. (A text with LineBreaks::any whose breaks are all CR LF
// is written faster as LineBreaks::crlf_only.)
void write_edits(std::string& out, std::string_view text, std::span<const Edit> edits, LineBreaks breaks,
    BreaksWritten written = BreaksWritten::made_crlf);

} // namespace kelvadrin
