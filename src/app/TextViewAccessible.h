// What a screen reader asks of a TextView: its role, its text, the caret and
// the selection, a character's place, and edits. Offsets count characters,
// which are the box's bytes one for one.
#pragma once

namespace kelvadrin {

// Makes Qt's accessibility ask TextViewAccessible for every TextView; once.
void install_text_view_accessibility();

} // namespace kelvadrin
