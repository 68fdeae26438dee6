/*
 * Walks a folder tree depth first and gathers its ".con" files, with a message for what was left
 * out on the way. find_scripts makes a FolderWalk for one call; look_through lists and sorts a
 * folder, then sends subfolders to add_folder, which comes back into look_through one level
 * deeper, and script names to add_script. The walk shares one result and two records of the
 * folders and files met so far, by which a second way to the same one is noticed.
 */
#include "ScriptFolder.h"

#include "ScriptReading.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <system_error>
#include <utility>

namespace kelvadrin {
namespace {

namespace fs = std::filesystem;

// Only lists and messages use this text; the entry's path is kept apart, so a "?" does not stop
// the file from being found.
std::string utf8_name(const fs::path& name)
{
    try {
        const std::u8string text = name.u8string();
        return {text.begin(), text.end()};
    } catch (const std::exception&) { // a name that is no text (half a UTF-16 pair)
        return "?";
    }
}

bool is_script_name(const fs::path& name)
{
    // extension() is empty for a file called just ".con", so that one is no script. "A.CON" is
    // one: both sizes are 4, and 'C' is compared as 'c'. The size goes first because std::equal
    // would otherwise read past the end of wanted.
    const fs::path::string_type extension = name.extension().native();
    constexpr std::string_view wanted = ".con";
    return extension.size() == wanted.size()
        && std::equal(extension.begin(), extension.end(), wanted.begin(),
            [](auto c, char w) { return (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) == w; });
}

// A file system that tells no file from another (no inode numbers) gives
// nothing to compare.
bool known(const FileIdentity& identity)
{
    return identity.device != 0 || identity.file != 0;
}

struct Entry {
    fs::path path;
    std::string name;
    fs::file_status status; // links followed
};

class FolderWalk {
public:
    // Moves the result out, so one object serves one walk.
    ScriptFolder run(const fs::path& folder)
    {
        const std::optional<FileIdentity> root = file_identity(folder);
        std::error_code error;
        if (!root || !root->folder || !fs::is_directory(folder, error))
            return std::move(result_);
        result_.opened = true;
        // The empty name marks the top folder: add_folder tells by it that a link leads back to
        // the start.
        folders_.emplace_back(*root, std::string());
        look_through(folder, {}, 0);
        return std::move(result_);
    }

private:
    void look_through(const fs::path& folder, const std::string& prefix, std::size_t depth)
    {
        std::vector<Entry> entries;
        if (!list(folder, prefix, entries))
            return;
        for (const Entry& entry : entries) {
            if (fs::is_directory(entry.status))
                add_folder(entry, depth + 1);
            else if (is_script_name(entry.path))
                add_script(entry);
        }
    }

    // The folder's entries, sorted by name; false once it cannot be read.
    bool list(const fs::path& folder, const std::string& prefix, std::vector<Entry>& entries)
    {
        std::error_code error;
        fs::directory_iterator entry(folder, error);
        for (const fs::directory_iterator end; !error && entry != end; entry.increment(error)) {
            // A status that cannot be read has its own error, so it does not end the listing.
            std::error_code no_status;
            std::string name = prefix.empty() ? std::string() : prefix + '/';
            name += utf8_name(entry->path().filename());
            entries.push_back({entry->path(), std::move(name), entry->status(no_status)});
        }
        // An error partway counts too: the entries already collected are then not used.
        if (error) {
            problem(prefix.empty() ? "." : prefix, cannot_open_folder_message(prefix.empty() ? "." : prefix));
            return false;
        }
        // Sorting each folder by itself puts "b/x.con" before "b.con", as "b" comes before
        // "b.con"; whole names sorted together would swap them, '.' being less than '/'. The order
        // also decides which of two names for one file is listed.
        std::sort(
            entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
        return true;
    }

    void add_folder(const Entry& entry, std::size_t depth)
    {
        const std::optional<FileIdentity> identity = file_identity(entry.path);
        if (!identity) {
            problem(entry.name, cannot_open_folder_message(entry.name));
            return;
        }
        // Asked before the depth, so a loop is reported as one on its first turn.
        if (const std::string* other = seen(folders_, *identity)) {
            problem(entry.name,
                other->empty() ? entry.name + " leads back to the folder opened; its scripts are listed once"
                               : entry.name + " leads to " + *other
                        + ", a folder already looked through; its scripts are listed once");
            return;
        }
        // The top folder has depth 0, so depth 64 is still looked through and 65 is not. A folder
        // refused here is not recorded, and a shorter way to it can still be taken.
        if (depth > max_folder_depth) {
            problem(entry.name,
                entry.name + " lies more than " + std::to_string(max_folder_depth)
                    + " folders deep; it is not looked through");
            return;
        }
        // Recorded before going down, so that a link inside the folder back to it is found.
        folders_.emplace_back(*identity, entry.name);
        look_through(entry.path, entry.name, depth);
    }

    void add_script(const Entry& entry)
    {
        // A link that leads nowhere, or a file the user may not look at, is
        // listed: reading it tells why it cannot take part. A pipe or a
        // device would keep the reading waiting.
        const fs::file_type type = entry.status.type();
        if (type != fs::file_type::regular && type != fs::file_type::not_found && type != fs::file_type::none
            && type != fs::file_type::unknown) {
            problem(entry.name, entry.name + " is not a file; it is left out");
            return;
        }
        // Without an identity there is nothing to compare, and the script is listed all the same.
        if (const std::optional<FileIdentity> identity = file_identity(entry.path)) {
            if (const std::string* other = seen(files_, *identity)) {
                problem(entry.name, entry.name + " is the same file as " + *other + "; it is listed once");
                return;
            }
            files_.emplace_back(*identity, entry.name);
        }
        result_.scripts.push_back({entry.path, entry.name});
    }

    // The name under which the same file or folder was found before.
    static const std::string* seen(
        const std::vector<std::pair<FileIdentity, std::string>>& found, const FileIdentity& identity)
    {
        // Folders without a known identity never match, so there only the depth limit ends a loop.
        if (!known(identity))
            return nullptr;
        const auto same = std::find_if(found.begin(), found.end(),
            [&](const std::pair<FileIdentity, std::string>& one) { return one.first.same_file(identity); });
        return same == found.end() ? nullptr : &same->second;
    }

    void problem(const std::string& name, std::string message)
    {
        result_.problems.push_back({name, std::move(message)});
    }

    ScriptFolder result_;
    std::vector<std::pair<FileIdentity, std::string>> folders_;
    std::vector<std::pair<FileIdentity, std::string>> files_;
};

} // namespace

ScriptFolder find_scripts(const fs::path& folder)
{
    return FolderWalk().run(folder);
}

std::string cannot_open_folder_message(std::string_view name)
{
    return "Cannot open folder " + std::string(name);
}

} // namespace kelvadrin
