// The texts of the form's messages and questions, for both windows. They are
// the system's own wording and stay exactly as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvadrin {

struct LeftPosition;
struct LeftHeading;

// The open and save dialogs' one filter, and the name they start with.
inline constexpr std::string_view script_filter_name = "CON-Dateien (*.con)";
inline constexpr std::string_view script_pattern = "*.con";

inline constexpr std::string_view memo_capacity_message = "Text exceeds memo capacity";

// "Out of memory: the script NAME (700.0 MB) is too large for the window;
// kelvadrin-shift shifts it with less memory": said before reading a script
// that cannot fit, with the name as the caller shows it and the size in
// millions of bytes.
[[nodiscard]] std::string too_large_message(std::string_view name, std::uint64_t size);

enum class Box { upper, lower };

// "Line 3 of WHERE": a place in a text; `line` counts from zero.
[[nodiscard]] std::string line_place(std::size_t line, std::string_view where);
// „TEXT“: a name or a caption as the German texts quote it.
[[nodiscard]] std::string in_quotes(std::string_view text);
// "A", "A und B", "A, B und C".
[[nodiscard]] std::string listed(const std::vector<std::string>& items);

// What the error box shows before the message of a failed "Start": "Zeile
// 17: " for a line of the script (`line` counts from zero), "Feld „Wert 1“: "
// for a field by its caption.
[[nodiscard]] std::string failing_line_place(std::size_t line);
[[nodiscard]] std::string failing_field_place(std::string_view caption);

// "Line 3 of the upper box": where in a box, for unmappable_message; `line`
// counts from zero.
[[nodiscard]] std::string box_line_place(Box box, std::size_t line);

// "WHERE holds the character 'Ω' (U+03A9), which an 8-bit script cannot
// hold", in UTF-8, with `where` (a field's caption, a line_place) in UTF-8 too.
[[nodiscard]] std::string unmappable_message(std::string_view where, char32_t character);

// "„Drehung“ braucht einen Drehpunkt: „Drehpunkt X“ und „Drehpunkt Z“
// ausfüllen oder „Nur im Bereich“ ankreuzen": an angle typed with neither a
// pivot nor an area whose centre it could be; the captions in UTF-8.
[[nodiscard]] std::string pivot_needed_message(
    std::string_view angle, std::string_view pivot_x, std::string_view pivot_z, std::string_view area);

// What a "Start" that succeeded left as it was, in line order, so that no
// position or heading stays behind unseen: "„Start“ hat 2 Stellen gelassen,
// wie sie sind:" and a line each ("Zeile 7: „v_a“ ist in diesem Skript nicht
// deklariert; die Position bleibt, wie sie ist"), at most `most` of them and
// then how many more; the names, script bytes, shown as Windows-1252. Empty
// when nothing was left.
[[nodiscard]] std::string left_as_they_are_message(const std::vector<LeftPosition>& positions,
    const std::vector<LeftHeading>& headings, std::size_t most = 10);
// The same over several scripts: each place left ("Zeile 7: „v_a“ ist …"),
// in line order, `place` making what goes before its line's text (a
// failing_line_place, or a script's name and line).
[[nodiscard]] std::vector<std::string> left_as_they_are(const std::vector<LeftPosition>& positions,
    const std::vector<LeftHeading>& headings, const std::function<std::string(std::size_t line)>& place);
[[nodiscard]] std::string left_as_they_are_message(
    const std::vector<std::string>& places, std::size_t most = 10);

// The questions, in UTF-8, each answered "Ja" or "Nein".

// Closing the window, or ending the session, with a result or an edit of
// the lower box not saved.
inline constexpr std::string_view unsaved_close_question
    = "Das Ergebnis unten ist nicht gespeichert. Trotzdem schließen?";

// "„Start“ ist am Feld „Wert 1“ gescheitert; das Ergebnis unten ist
// unvollständig. Trotzdem speichern?": the field by its caption where one
// was at fault, else "in Zeile 4" (`line` counts from zero).
[[nodiscard]] std::string unfinished_save_question(
    std::optional<std::string_view> field_caption, std::size_t line);

// "Das Ergebnis unten stammt aus „A.con“; geöffnet ist jetzt „B.con“.
// Trotzdem speichern?": the result was made from another script than the
// one opened since.
[[nodiscard]] std::string other_script_question(std::string_view made, std::string_view opened);
// "Das Ergebnis unten stammt nicht aus „B.con“, das seitdem geöffnet wurde.
// Trotzdem speichern?": made before any script was opened.
[[nodiscard]] std::string not_from_opened_question(std::string_view opened);

// "Der Text oben und „Wert 1“ wurden nach „Start“ geändert; das Ergebnis
// unten stammt aus den alten Angaben. Trotzdem speichern?": what changed
// since "Start", the upper box's text first where it did, then the captions
// of the fields and ticks; at least one of them.
[[nodiscard]] std::string changed_inputs_question(
    bool upper_changed, const std::vector<std::string>& captions);

} // namespace kelvadrin
