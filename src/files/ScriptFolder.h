// The scripts of a level: every ".con" file below a folder, in its
// subfolders too, each found once however many ways lead to it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kelvadrin {

struct FoundScript {
    std::filesystem::path path;
    // Its path below the folder, the parts joined by "/", in UTF-8: how a
    // level's list and its messages name it.
    std::string name;
};

// Part of the folder that was left out, with the message that says why.
struct FolderProblem {
    std::string name; // as FoundScript's
    std::string message;
};

struct ScriptFolder {
    bool opened = false; // false when the folder itself cannot be looked through
    // In the order of their names, part by part: a folder's scripts beside
    // its subfolders, by name.
    std::vector<FoundScript> scripts;
    std::vector<FolderProblem> problems; // in the order found
};

// Looks through `folder` and its subfolders, symbolic links followed, for
// files whose names end in ".con" in any letter case. A script reached by a
// second way (a link, a second hard link) is listed once, and so is a folder:
// a link that leads back into the folder ends there rather than going round
// for ever. A subfolder that cannot be looked through is a problem
// ("Cannot open folder NAME"), and so is one more than max_depth folders
// down; the rest is still looked through. A file named ".con" that cannot
// be read (a link that leads nowhere, a file the user may not read) is
// listed: reading it says why it fails.
[[nodiscard]] ScriptFolder find_scripts(const std::filesystem::path& folder);

inline constexpr std::size_t max_folder_depth = 64;

// "Cannot open folder NAME".
[[nodiscard]] std::string cannot_open_folder_message(std::string_view name);

} // namespace kelvadrin
