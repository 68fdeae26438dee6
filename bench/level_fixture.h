// The level the level's benchmarks time: 30 generated scripts, 3 MB (most
// of them LF-only, three with nothing to move), the plan they are moved by,
// and the tool's options for the same move.
#pragma once

#include "ShiftTool.h"
#include "plan.h"
#include "script_generator.h"
#include "timing.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kelvadrin::bench {

namespace fs = std::filesystem;

struct Part {
    std::string name;
    std::size_t lines; // none: a script with nothing to move
    const char* line_break;
};

// The shape of a real level: one large script of static objects, the
// vegetation, the sounds, a game mode's objects for each of its sizes.
inline std::vector<Part> level_parts()
{
    std::vector<Part> parts{
        {"StaticObjects.con", 30'000, "\n"},
        {"Overgrowth/Fields.con", 12'000, "\n"},
        {"Overgrowth/Bushes.con", 8'000, "\r\n"},
        {"Sounds.con", 3'000, "\n"},
        {"Roads.con", 5'000, "\n"},
        {"Init.con", 0, "\r\n"},
        {"Server.con", 0, "\n"},
        {"Client.con", 0, "\n"},
    };
    const char* const modes[] = {"conquest", "coop", "skirmish", "titan"};
    for (std::size_t mode = 0; mode < 4; ++mode) {
        for (const char* size : {"16", "32", "64"})
            parts.push_back({std::string("GameModes/") + modes[mode] + '/' + size + "/GamePlayObjects.con",
                1'200, mode % 2 == 0 ? "\n" : "\r\n"});
    }
    for (int i = 0; i < 10; ++i)
        parts.push_back({"Props/Group" + std::to_string(i) + ".con", 900, i % 3 == 0 ? "\r\n" : "\n"});
    return parts;
}

inline std::uint64_t make_level(const fs::path& folder)
{
    std::uint64_t bytes = 0;
    unsigned seed = 1;
    for (const Part& part : level_parts()) {
        const fs::path path = folder / part.name;
        fs::create_directories(path.parent_path());
        std::string text = part.lines == 0
            ? std::string("rem nothing to move") + part.line_break + "run StaticObjects.con" + part.line_break
            : bench::make_script(part.lines, seed++, part.line_break, bench::MapLines::with);
        std::ofstream(path, std::ios::binary) << text;
        bytes += text.size();
    }
    return bytes;
}

// The plan: a quarter of the map moved (the tool takes an area or the
// whole map, not both), as the window's fields and the tool give it.
inline const ShiftPlan level_plan(
    OffsetTexts{"10,5", "0", "-24"}, CornerTexts{"0", "0", "2048", "2048"}, false, ',');
inline const std::vector<std::string> tool_options{
    "--by", "10.5/0/-24", "--within", "0/0/2048/2048", "-i", "--keep-line-breaks"};

inline void fresh_copy(const fs::path& from, const fs::path& to)
{
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

// The seconds kelvadrin-shift takes to move the named scripts of `level` in
// place with tool_options: read, shift, write.
inline double tool_seconds(const fs::path& level, const std::vector<std::string>& names)
{
    std::vector<std::string> arguments = tool_options;
    for (const std::string& name : names) {
        const std::u8string path = (level / name).u8string();
        arguments.emplace_back(path.begin(), path.end());
    }
    std::istringstream in;
    std::ostringstream out, err;
    const auto at = std::chrono::steady_clock::now();
    if (cli::run(arguments, in, out, err) != cli::exit_done)
        std::fprintf(stderr, "%s", err.str().c_str());
    return seconds_since(at);
}

inline std::vector<std::string> level_names()
{
    std::vector<std::string> names;
    for (const Part& part : level_parts())
        names.push_back(part.name);
    return names;
}

} // namespace kelvadrin::bench
