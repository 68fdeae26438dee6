// A save that fails at any step, or not at all: the target afterwards holds
// its old bytes or the new ones (the new ones exactly when the save says it is
// done), or, where a failed replace left something else in its place, the
// new ones are kept in the file the outcome names; nothing else is left in
// its folder. Input: a byte choosing the step that fails (none for values
// past the last), a byte choosing which write fails, a byte whose low bit
// says whether files without a name may be used and whose next two bits
// what a failing replace did first (nothing, removed the old file, put the
// new one in place, or another program put its own file there; a failing
// move into a free name fails the replace before it too), then the old text
// and the new one, split at the first LF; the new one is written in pieces
// of up to a byte's worth.
#include "check.h"

#include "ScriptReading.h"
#include "ScriptSaving.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

using namespace kelvadrin;
using kelvadrin::fuzz::check;

namespace {

namespace fs = std::filesystem;

const fs::path& folder()
{
    static const fs::path made = [] {
        std::string name = (fs::temp_directory_path() / "kelvadrin-save-fuzz-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr)
            std::abort();
        return fs::path(name);
    }();
    return made;
}

std::string contents(const fs::path& name)
{
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What the system did before it said a replace failed.
void replace_first(unsigned what, const fs::path& target)
{
    fs::path temporary;
    for (const auto& entry : fs::directory_iterator(folder())) {
        if (entry.path().filename().string().starts_with(".map.con.kelvadrin-"))
            temporary = entry.path();
    }
    switch (what) {
    case 1:
        fs::remove(target);
        break;
    case 2:
        fs::rename(temporary, target);
        break;
    case 3:
        fs::remove(target);
        std::ofstream(target, std::ios::binary) << "theirs";
        break;
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    constexpr SaveStep steps[] = {SaveStep::unnamed_file, SaveStep::named_file, SaveStep::attributes,
        SaveStep::write, SaveStep::flush, SaveStep::check, SaveStep::replace, SaveStep::take_free_name};
    const std::size_t failing_step = data[0] % 10;
    const std::size_t failing_piece = data[1] % 4;
    const bool unnamed = (data[2] & 1U) != 0;
    const unsigned replace_did = (data[2] >> 1) & 3U;
    const std::size_t piece_size = std::size_t{data[3]} + 1;
    const std::string_view rest = fuzz::as_text(data + 4, size - 4);
    const std::string_view old_text = rest.substr(0, rest.find('\n'));
    const std::string_view new_text = rest.substr(std::min(rest.size(), old_text.size() + 1));

    const fs::path target = folder() / "map.con";
    std::ofstream(target, std::ios::binary | std::ios::trunc).write(old_text.data(),
        static_cast<std::streamsize>(old_text.size()));
    ScriptSave save{target, {}, file_identity(target)};
    for (std::size_t at = 0; at < new_text.size(); at += piece_size)
        save.pieces.push_back(new_text.substr(at, piece_size));

    const auto hook = [&](SaveStep step, std::size_t piece) {
        if (step == SaveStep::unnamed_file && !unnamed)
            return false;
        // Moving into a free name is asked only after a failed replace.
        const SaveStep failing = failing_step < std::size(steps) ? steps[failing_step] : SaveStep::check;
        const bool fails = failing_step < std::size(steps)
            && (step == failing || (step == SaveStep::replace && failing == SaveStep::take_free_name))
            && (step != SaveStep::write || piece == failing_piece);
        if (fails && step == SaveStep::replace)
            replace_first(replace_did, target);
        return !fails;
    };
    const SaveOutcome outcome = write_script_files(std::span<const ScriptSave>(&save, 1), hook);
    std::vector<std::string> expected{"map.con"};
    if (outcome.failure == FileFailure::kept) {
        check(contents(outcome.kept) == new_text, "the new bytes kept", outcome.kept.string());
        expected = {outcome.kept.filename().string()};
        if (fs::exists(target)) {
            check(contents(target) == "theirs", "another program's file left", contents(target));
            expected.push_back("map.con");
        }
    } else {
        const std::string now = contents(target);
        check(now == (outcome.failure == FileFailure::none ? new_text : old_text), "old bytes or new ones",
            now);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder()))
        names.push_back(entry.path().filename().string());
    std::sort(expected.begin(), expected.end());
    std::sort(names.begin(), names.end());
    check(names == expected, "nothing left beside the file", names.empty() ? "" : names.back());
    if (!outcome.kept.empty())
        fs::remove(outcome.kept);
    return 0;
}
