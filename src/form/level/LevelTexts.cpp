/*
 * Builds the German sentences for a level's list, questions and messages from counts and names.
 * Most counts go through counted(), which puts the number before the singular or plural it is
 * given, so each caller passes both forms in the case its sentence needs. Lines come in counted
 * from zero and are shown counted from one.
 */
#include "LevelTexts.h"

#include "FormTexts.h"

#include <vector>

namespace kelvadrin::form {
namespace {

// "1 Objekt", "2 Objekte".
std::string counted(std::size_t count, std::string_view one, std::string_view many)
{
    // Zero takes the plural: 0 gives "0 Objekte", 1 gives "1 Objekt".
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

} // namespace

std::string placed_text(const PlacedCounts& placed)
{
    std::vector<std::string> parts;
    // Kinds with a count of zero are left out: 12 positions, no area points and 2 sounds give "12
    // Objekte, 2 Klänge".
    if (placed.positions > 0)
        parts.push_back(counted(placed.positions, "Objekt", "Objekte"));
    if (placed.area_points > 0)
        parts.push_back(counted(placed.area_points, "Punkt", "Punkte") + " des Kampfgebiets");
    if (placed.sound_positions > 0)
        parts.push_back(counted(placed.sound_positions, "Klang", "Klänge"));
    if (parts.empty())
        return "nichts zu verschieben";
    std::string text = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i)
        text += ", " + parts[i];
    return text;
}

std::string moved_text(const EditedScript& moved, bool area, bool whole_map, bool turned)
{
    const ShiftCounts& counts = moved.counts;
    const std::string outside = " außerhalb des Bereichs";
    // Unlike in placed_text(), this part is said even at zero, so a script in which nothing moved
    // reads "0 Objekte verschoben".
    std::string text = counted(counts.shifted_lines, "Objekt", "Objekte") + " verschoben";
    if (area)
        text += ", " + std::to_string(counts.position_lines_outside) + outside;
    // In the order kelvadrin-shift -v gives the numbers.
    if (turned) {
        text += "; " + counted(counts.turned_objects, "Objekt", "Objekte") + " und "
            + counted(counts.turned_headings, "Ausrichtung", "Ausrichtungen") + " gedreht";
    }
    // With the whole map both numbers are given, zeros included. Without it the sounds are named
    // only if some were shifted, and area points not at all.
    if (whole_map) {
        text += "; " + counted(counts.shifted_area_points, "Punkt", "Punkte") + " des Kampfgebiets und "
            + counted(counts.shifted_sound_positions, "Klang", "Klänge") + " verschoben";
    } else if (counts.shifted_sound_positions > 0) {
        // Within an area, as kelvadrin-shift -v says it.
        text += "; " + counted(counts.shifted_sound_positions, "Klang", "Klänge") + " verschoben";
    }
    // The uses decide, not the count: a script that uses variables of which none was shifted still
    // says "0 Variablen verschoben".
    if (!moved.variable_uses.empty()) {
        text += "; " + counted(counts.shifted_declarations, "Variable", "Variablen") + " verschoben";
        if (area)
            text += ", " + std::to_string(counts.declarations_outside) + outside;
    }
    // The verb changes with the number too, so the whole phrase is passed in both forms.
    if (!moved.left_positions.empty())
        text += "; "
            + counted(moved.left_positions.size(), "Variable bleibt, wie sie ist",
                "Variablen bleiben, wie sie sind");
    if (!moved.left_headings.empty()) {
        text += "; "
            + counted(moved.left_headings.size(), "Ausrichtung bleibt, wie sie ist",
                "Ausrichtungen bleiben, wie sie sind");
    }
    return text;
}

std::string saved_text(std::string_view moved)
{
    return "gespeichert: " + std::string(moved);
}

std::string failed_text(std::size_t line)
{
    return "„Start“ ist in Zeile " + std::to_string(line + 1) + " gescheitert";
}

std::string save_question(const LevelChange& change)
{
    // Both sentences end in a blank because the question follows directly; with every script
    // opened nothing precedes it.
    std::string question;
    if (change.unopened == 1)
        question = "1 Skript der Ebene ließ sich nicht öffnen und bleibt, wie es ist. ";
    else if (change.unopened > 1)
        question = std::to_string(change.unopened)
            + " Skripte der Ebene ließen sich nicht öffnen und bleiben, wie sie sind. ";
    // These follow "mit" and so take the dative, "Punkten" and "Klängen", where the list's texts
    // have "Punkte" and "Klänge". If all three counts are zero, the "mit" part is dropped as a
    // whole.
    std::vector<std::string> moved;
    if (change.objects > 0)
        moved.push_back(counted(change.objects, "verschobenen Objekt", "verschobenen Objekten"));
    if (change.area_points > 0)
        moved.push_back(counted(change.area_points, "Punkt", "Punkten") + " des Kampfgebiets");
    if (change.sounds > 0)
        moved.push_back(counted(change.sounds, "Klang", "Klängen"));
    question += counted(change.scripts, "Skript", "Skripte");
    if (!moved.empty())
        question += " mit " + listed(moved);
    return question + " über sich selbst speichern?";
}

std::string undo_question(std::size_t scripts)
{
    // One script needs a sentence of its own, since article, adjective and verb all change with
    // the number.
    if (scripts == 1)
        return "Das gespeicherte Skript wieder so speichern, wie es geöffnet wurde?";
    return "Die " + std::to_string(scripts)
        + " gespeicherten Skripte wieder so speichern, wie sie geöffnet wurden?";
}

std::string leave_question(std::optional<std::string_view> opening)
{
    const std::string unsaved = "Die verschobene Ebene ist nicht gespeichert. Trotzdem ";
    // A name gives "Trotzdem „B.con“ öffnen?", no name "Trotzdem schließen?".
    return unsaved + (opening ? in_quotes(*opening) + " öffnen?" : std::string("schließen?"));
}

std::string unsaved_result_question(std::string_view folder)
{
    return "Das Ergebnis unten ist nicht gespeichert. Trotzdem " + in_quotes(folder) + " öffnen?";
}

std::string empty_level_message(std::string_view folder)
{
    return "In " + in_quotes(folder) + " und seinen Unterordnern liegt kein Skript (.con)";
}

std::string not_all_opened_message(std::string_view folder, const std::vector<std::string>& lines)
{
    std::string text = "Nicht alles in " + in_quotes(folder) + " wurde geöffnet:";
    // The break goes before each line, so the text does not end in an empty one.
    for (const std::string& line : lines)
        text += "\n" + line;
    return text;
}

std::string script_line_place(std::string_view script, std::size_t line)
{
    // Ends in a colon and a blank, as the failure's message is put right after it.
    return in_quotes(script) + ", Zeile " + std::to_string(line + 1) + ": ";
}

} // namespace kelvadrin::form
