// What the windows say about a level, in German as they speak: the
// captions, the list's counts, the questions and the messages. The
// failures of files keep the file library's own words.
#pragma once

#include "Level.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelvadrin::form {

inline constexpr std::string_view open_folder_caption = "Ordner öffnen…";
inline constexpr std::string_view undo_caption = "Rückgängig";

// "12 Objekte, 4 Punkte des Kampfgebiets, 2 Klänge"; "nichts zu verschieben".
[[nodiscard]] std::string placed_text(const PlacedCounts& placed);

// What "Start" moved in a script, with the numbers kelvadrin-shift -v gives
// for it, the area's and the whole map's only where the plan had them:
// "56 Objekte verschoben, 14 außerhalb des Bereichs; 4 Punkte des
// Kampfgebiets und 2 Klänge verschoben; 1 Variable verschoben, 0 außerhalb
// des Bereichs; 1 Variable bleibt, wie sie ist"; with a turn also "3
// Objekte und 2 Ausrichtungen gedreht" after the area's part, and at the end
// how many headings it left.
[[nodiscard]] std::string moved_text(const EditedScript& moved, bool area, bool whole_map, bool turned);
// "gespeichert: " and the moved text.
[[nodiscard]] std::string saved_text(std::string_view moved);
// "„Start“ ist in Zeile 12 gescheitert"; `line` counts from zero.
[[nodiscard]] std::string failed_text(std::size_t line);

// What a save writes, for its question.
struct LevelChange {
    std::size_t scripts = 0;
    std::size_t objects = 0; // positions and their declarations
    std::size_t area_points = 0;
    std::size_t sounds = 0;
    std::size_t unopened = 0; // scripts of the level that could not be opened
};
// "5 Skripte mit 12 verschobenen Objekten und 1 Klang über sich selbst
// speichern?", after "1 Skript der Ebene ließ sich nicht öffnen und bleibt,
// wie es ist." where one could not be opened.
[[nodiscard]] std::string save_question(const LevelChange& change);
// "Die 5 gespeicherten Skripte wieder so speichern, wie sie geöffnet wurden?"
[[nodiscard]] std::string undo_question(std::size_t scripts);
// "Die verschobene Ebene ist nicht gespeichert. Trotzdem schließen?", or
// "… Trotzdem „B.con“ öffnen?" for what is to be opened in its place.
[[nodiscard]] std::string leave_question(std::optional<std::string_view> opening);
// "Das Ergebnis unten ist nicht gespeichert. Trotzdem „Tannenfeld“ öffnen?":
// a level is to replace a result or an edit of the lower box.
[[nodiscard]] std::string unsaved_result_question(std::string_view folder);

inline constexpr std::string_view upper_edited_question
    = "Der Text oben wurde geändert; „Start“ verschiebt die Skripte der Ebene, wie sie in ihren Dateien "
      "stehen, ohne diese Änderung. Trotzdem starten?";
inline constexpr std::string_view lower_edited_question
    = "Das Ergebnis unten wurde von Hand geändert; gespeichert werden die Skripte, wie „Start“ sie "
      "verschoben hat, ohne diese Änderung. Trotzdem speichern?";
inline constexpr std::string_view none_takes_part_message
    = "Kein Skript der Ebene nimmt teil: Haken Sie die Skripte an, die „Start“ verschieben soll";
inline constexpr std::string_view nothing_to_save_message
    = "Es gibt nichts zu speichern: „Start“ hat seit dem Öffnen oder dem letzten Speichern nichts in der "
      "Ebene verschoben";

// "In „Tannenfeld“ und seinen Unterordnern liegt kein Skript (.con)".
[[nodiscard]] std::string empty_level_message(std::string_view folder);
// "Nicht alles in „Tannenfeld“ wurde geöffnet:" and the lines, each on its own.
[[nodiscard]] std::string not_all_opened_message(
    std::string_view folder, const std::vector<std::string>& lines);
// "„Sounds.con“, Zeile 12: ", before a failure's message; `line` counts from zero.
[[nodiscard]] std::string script_line_place(std::string_view script, std::size_t line);

} // namespace kelvadrin::form
