#include "ResultOrigin.h"

#include "FormTexts.h"
#include "StartPlan.h"

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <vector>

namespace kelvadrin::form {
namespace {

// The file's name alone, in UTF-8.
std::string file_name_of(const std::filesystem::path& path)
{
    const std::u8string name = path.filename().u8string();
    return {name.begin(), name.end()};
}

// The scripts named by their file names, or by their whole names where
// those are the same (the same script of two levels).
std::string scripts_question(const ScriptName& made, const ScriptName& opened)
{
    const std::string opened_name = file_name_of(opened.path);
    if (made.path.empty())
        return not_from_opened_question(opened_name);
    const std::string made_name = file_name_of(made.path);
    const bool alike = made_name == opened_name;
    return other_script_question(alike ? made.shown : made_name, alike ? opened.shown : opened_name);
}

// Whether "Start" turns by these inputs: an angle that is not blank (one
// that 8-bit text cannot hold counts, as Start stops at it).
bool turns(const StartInputs& inputs)
{
    const auto angle = std::find(input_fields.begin(), input_fields.end(), Field::turn_angle);
    const std::optional<std::string>& text
        = inputs.texts[static_cast<std::size_t>(angle - input_fields.begin())];
    return !text || !left_empty(*text);
}

std::vector<std::string> changed_inputs(const StartInputs& before, const StartInputs& now)
{
    std::vector<std::string> changed;
    // The fields that take input only with the area count only while it is
    // ticked, the pivot's only while an angle is given: else they move nothing.
    const bool area_counts = before.area && now.area;
    const bool pivot_counts = turns(before) && turns(now);
    for (std::size_t i = 0; i < input_fields.size(); ++i) {
        const FieldRow& row = row_of(input_fields[i]);
        const bool pivot = input_fields[i] == Field::pivot_x || input_fields[i] == Field::pivot_z;
        if ((row.enabled != Enabled::with_area || area_counts) && (!pivot || pivot_counts)
            && before.texts[i] != now.texts[i])
            changed.emplace_back(row.caption);
    }
    if (before.area != now.area)
        changed.emplace_back(row_of(Option::area).caption);
    if (before.whole_map != now.whole_map)
        changed.emplace_back(row_of(Option::whole_map).caption);
    return changed;
}

} // namespace

StartInputs StartInputs::read(FormView& view)
{
    StartInputs inputs;
    for (std::size_t i = 0; i < input_fields.size(); ++i) {
        ControlText text = view.field_text(input_fields[i]);
        if (!text.unmappable)
            inputs.texts[i] = std::move(text.bytes);
    }
    inputs.area = view.area_ticked();
    inputs.whole_map = view.whole_map_ticked();
    return inputs;
}

std::optional<std::string> changed_since_question(const ResultOrigin& made, const ScriptName& opened,
    std::optional<std::uint64_t> upper_hash, const StartInputs& now)
{
    if (!same_place(made.script.path, opened.path))
        return scripts_question(made.script, opened);
    const bool upper_changed = upper_hash != made.upper_hash;
    const std::vector<std::string> changed = changed_inputs(made.inputs, now);
    if (!upper_changed && changed.empty())
        return std::nullopt;
    return changed_inputs_question(upper_changed, changed);
}

bool same_place(const std::filesystem::path& a, const std::filesystem::path& b)
{
    if (a == b)
        return true;
    if (a.empty() || b.empty())
        return false;
    std::error_code unknown;
    return std::filesystem::equivalent(a, b, unknown);
}

} // namespace kelvadrin::form
