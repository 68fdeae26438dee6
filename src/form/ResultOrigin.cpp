#include "ResultOrigin.h"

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

std::vector<std::string> changed_inputs(const StartInputs& before, const StartInputs& now, FormView& view)
{
    std::vector<std::string> changed;
    // The corners count only while the area is ticked.
    const bool corners_count = before.area && now.area;
    for (std::size_t i = 0; i < start_fields.size(); ++i) {
        const Field field = start_fields[i];
        const bool corner = field >= Field::corner_x1;
        if ((!corner || corners_count) && before.texts[i] != now.texts[i])
            changed.push_back(view.field_caption(field));
    }
    if (before.area != now.area)
        changed.push_back(view.option_caption(Option::area));
    if (before.whole_map != now.whole_map)
        changed.push_back(view.option_caption(Option::whole_map));
    return changed;
}

} // namespace

StartInputs StartInputs::read(FormView& view)
{
    StartInputs inputs;
    for (std::size_t i = 0; i < start_fields.size(); ++i) {
        ControlText text = view.field_text(start_fields[i]);
        if (!text.unmappable)
            inputs.texts[i] = std::move(text.bytes);
    }
    inputs.area = view.area_ticked();
    inputs.whole_map = view.whole_map_ticked();
    return inputs;
}

std::optional<std::string> changed_since_question(const ResultOrigin& made, const ScriptName& opened,
    std::optional<std::uint64_t> upper_hash, const StartInputs& now, FormView& view)
{
    if (!same_place(made.script.path, opened.path))
        return scripts_question(made.script, opened);
    const bool upper_changed = upper_hash != made.upper_hash;
    const std::vector<std::string> changed = changed_inputs(made.inputs, now, view);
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
