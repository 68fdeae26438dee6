/*
 * Puts together the form's German and English messages from the values a caller passes in, keeping
 * nothing between calls. Line numbers come in counted from zero and gain one only when printed.
 * Captions and file names are inserted unchanged, so they must already be UTF-8, while names read
 * from a script are raw bytes and are converted first. For what a "Start" left alone, each entry
 * becomes one sentence with its place in front; these are collected as strings and then joined
 * under a heading, so one script and several scripts share the same wording and cut-off.
 */
#include "FormTexts.h"

#include "CharacterTable.h"
#include "Utf8.h"
#include "headings.h"
#include "messages.h"
#include "variables.h"

#include <algorithm>

namespace kelvadrin {

std::string too_large_message(std::string_view name, std::uint64_t size)
{
    // Integer rounding to tenths of a million bytes: 1'250'000 becomes 1'300'000 / 100'000 = 13,
    // printed as "1.3". Without the added half, the division would cut it to 1.2.
    const std::uint64_t tenths = (size + 50'000) / 100'000;
    return std::string(out_of_memory_message) + ": the script " + std::string(name) + " ("
        + std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10)
        + " MB) is too large for the window; kelvadrin-shift shifts it with less memory";
}

std::string line_place(std::size_t line, std::string_view where)
{
    return "Line " + std::to_string(line + 1) + " of " + std::string(where);
}

std::string in_quotes(std::string_view text)
{
    return "„" + std::string(text) + "“";
}

std::string listed(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The separator goes before an item, so the last one is known in time: of three items, the
        // second gets ", " and the third " und ". A single item gets none, and an empty list gives
        // an empty text.
        if (i > 0)
            text += i + 1 == items.size() ? " und " : ", ";
        text += items[i];
    }
    return text;
}

std::string failing_line_place(std::size_t line)
{
    return "Zeile " + std::to_string(line + 1) + ": ";
}

std::string failing_field_place(std::string_view caption)
{
    return "Feld " + in_quotes(caption) + ": ";
}

namespace {

// A name from the script, its bytes as Windows-1252 characters, quoted.
std::string script_name(std::string_view name)
{
    const text::ByteCharacters& characters = text::windows_1252();
    std::string utf8;
    // The cast matters where char is signed: byte 0xFC (ü) would otherwise be a negative index
    // instead of 252. One byte may become several in UTF-8.
    for (const char byte : name)
        append_utf8(utf8, characters[static_cast<unsigned char>(byte)]);
    return in_quotes(utf8);
}

std::string line_number(std::size_t line)
{
    return std::to_string(line + 1);
}

std::string left_text(const LeftPosition& left)
{
    const std::string name = script_name(left.name);
    switch (left.reason) {
    case LeftPosition::Reason::undeclared:
        return name + " ist in diesem Skript nicht deklariert; die Position bleibt, wie sie ist";
    case LeftPosition::Reason::not_numbers:
        return name + " ist nicht mit Zahlen deklariert und bleibt, wie es ist";
    case LeftPosition::Reason::mixed_kinds:
        return name + " dient als Position und als Punkt des Kampfgebiets und bleibt, wie es ist";
    case LeftPosition::Reason::used_otherwise:
        // other_line counts from zero like the entry's own line, so it goes through line_number
        // too; the sentence then names a second line besides the one in its prefix.
        return name + " dient als Position und in Zeile " + line_number(left.other_line)
            + ", die sich nicht bewegt, und bleibt, wie es ist";
    case LeftPosition::Reason::used_by_rotation:
        return name + " dient als Position und in Zeile " + line_number(left.other_line)
            + " als Ausrichtung und bleibt, wie es ist";
    }
    // Reached only when the reason matches no case; the entry then shows its place with no
    // sentence after it.
    return {};
}

std::string left_text(const LeftHeading& left)
{
    // A heading entry may have no name. The sentences below then start with a plain noun,
    // unquoted, so that it isn't taken for a name in the script.
    const std::string name = left.name.empty() ? std::string("Das Objekt") : script_name(left.name);
    switch (left.reason) {
    case LeftHeading::Reason::no_rotation:
        return name
            + " hat keine Zeile „Object.rotation“: seine Position wurde gedreht, seine Ausrichtung nicht";
    case LeftHeading::Reason::no_position:
        return name + " hat eine Ausrichtung, aber keine Position; die Ausrichtung bleibt, wie sie ist";
    case LeftHeading::Reason::split:
        return name
            + " hat Positionen innerhalb und außerhalb des Bereichs; die Ausrichtung bleibt, wie sie ist";
    case LeftHeading::Reason::undeclared:
        return name + " ist in diesem Skript nicht deklariert; die Ausrichtung bleibt, wie sie ist";
    case LeftHeading::Reason::not_numbers:
        return name + " ist nicht mit Zahlen deklariert; die Ausrichtung bleibt, wie sie ist";
    case LeftHeading::Reason::some_stay:
        return name + " ist die Ausrichtung von Objekten, die sich drehen, und von einem, das bleibt (Zeile "
            + line_number(left.other_line) + "); sie bleibt, wie sie ist";
    case LeftHeading::Reason::used_otherwise:
        return name + " dient als Ausrichtung und in Zeile " + line_number(left.other_line)
            + ", die sich nicht bewegt; sie bleibt, wie sie ist";
    }
    return {};
}

} // namespace

std::vector<std::string> left_as_they_are(const std::vector<LeftPosition>& positions,
    const std::vector<LeftHeading>& headings, const std::function<std::string(std::size_t line)>& place)
{
    std::vector<std::string> places;
    // Generic, so that one lambda serves both kinds of entry: the argument's type picks the
    // left_text overload. Nothing is put between the two parts, so place must end with its own
    // separator, as failing_line_place does with ": ".
    const auto add = [&](const auto& left) { places.push_back(place(left.line) + left_text(left)); };
    // The order of the result is the order in which for_each_left makes its calls; nothing is
    // sorted afterwards.
    for_each_left(positions, headings, add, add);
    return places;
}

std::string left_as_they_are_message(const std::vector<std::string>& places, std::size_t most)
{
    const std::size_t count = places.size();
    // The empty text is a signal: shift_into_lower_box shows its warning only when the message
    // isn't empty.
    if (count == 0)
        return {};
    // The heading counts all places, including those cut off below. Number and verb change
    // together: "eine Stelle … sie ist", but "2 Stellen … sie sind".
    std::string text = "„Start“ hat "
        + (count == 1 ? std::string("eine Stelle") : std::to_string(count) + " Stellen") + " gelassen, wie "
        + (count == 1 ? "sie ist" : "sie sind") + ":";
    for (std::size_t shown = 0; shown < std::min(count, most); ++shown)
        text += "\n" + places[shown];
    // With 12 places and a limit of 10, ten lines are followed by "und 2 weitere". The test also
    // keeps the unsigned subtraction from wrapping when there are fewer places than the limit.
    if (count > most)
        text += "\nund " + std::to_string(count - most) + " weitere";
    return text;
}

std::string left_as_they_are_message(
    const std::vector<LeftPosition>& positions, const std::vector<LeftHeading>& headings, std::size_t most)
{
    // The inner call yields a vector of strings, which selects the overload above and not this
    // function again.
    return left_as_they_are_message(left_as_they_are(positions, headings, failing_line_place), most);
}

std::string box_line_place(Box box, std::size_t line)
{
    return line_place(line, box == Box::upper ? "the upper box" : "the lower box");
}

std::string pivot_needed_message(
    std::string_view angle, std::string_view pivot_x, std::string_view pivot_z, std::string_view area)
{
    return in_quotes(angle) + " braucht einen Drehpunkt: " + in_quotes(pivot_x) + " und " + in_quotes(pivot_z)
        + " ausfüllen oder " + in_quotes(area) + " ankreuzen";
}

std::string unfinished_save_question(std::optional<std::string_view> field_caption, std::size_t line)
{
    // A caption takes precedence, and the line is then ignored; save_confirmed passes a line in
    // both cases.
    const std::string where
        = field_caption ? "am Feld " + in_quotes(*field_caption) : "in Zeile " + std::to_string(line + 1);
    return "„Start“ ist " + where + " gescheitert; das Ergebnis unten ist unvollständig. Trotzdem speichern?";
}

std::string other_script_question(std::string_view made, std::string_view opened)
{
    return "Das Ergebnis unten stammt aus " + in_quotes(made) + "; geöffnet ist jetzt " + in_quotes(opened)
        + ". Trotzdem speichern?";
}

std::string not_from_opened_question(std::string_view opened)
{
    return "Das Ergebnis unten stammt nicht aus " + in_quotes(opened)
        + ", das seitdem geöffnet wurde. Trotzdem speichern?";
}

std::string changed_inputs_question(bool upper_changed, const std::vector<std::string>& captions)
{
    std::vector<std::string> changed;
    // The text goes in unquoted and first, since it opens the sentence; captions follow in the
    // order given. With both lists empty the sentence would lack its subject, so the caller must
    // pass at least one change.
    if (upper_changed)
        changed.emplace_back("Der Text oben");
    for (const std::string& caption : captions)
        changed.push_back(in_quotes(caption));
    // One change needs the singular throughout: "„Wert 1“ wurde … aus der alten Angabe". The text
    // and one caption make two, giving "wurden … den alten Angaben".
    const bool one = changed.size() == 1;
    const char* made_from = "den alten Angaben";
    // With exactly one change, upper_changed alone tells whether it is the text or a caption.
    if (one)
        made_from = upper_changed ? "dem alten Text" : "der alten Angabe";
    return listed(changed) + (one ? " wurde" : " wurden")
        + " nach „Start“ geändert; das Ergebnis unten stammt aus " + made_from + ". Trotzdem speichern?";
}

std::string unmappable_message(std::string_view where, char32_t character)
{
    constexpr char hex_digits[] = "0123456789ABCDEF";
    std::string code;
    // Digits come out lowest first, so each goes in at the front. The size test pads to four:
    // 0x3A9 gives 9, A, 3 and then a 0, making "03A9". Larger values such as 0x1F600 keep all five
    // digits, and zero gives "0000".
    for (char32_t rest = character; rest != 0 || code.size() < 4; rest >>= 4)
        code.insert(code.begin(), hex_digits[rest & 0xF]);
    std::string message(where);
    message += " holds the character '";
    append_utf8(message, character);
    message += "' (U+" + code + "), which an 8-bit script cannot hold";
    return message;
}

} // namespace kelvadrin
