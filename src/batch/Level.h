// A level: the scripts below a folder, moved by one plan and saved over
// themselves together, all or nothing, and put back as they were opened.
// It reads, moves and writes; a window's level rules decide when and ask
// first.
#pragma once

#include "FileBytes.h"
#include "FileFailure.h"
#include "FileIdentity.h"
#include "ScriptBatch.h"
#include "ScriptFolder.h"
#include "ScriptSaving.h"
#include "plan.h"
#include "script_edit.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvadrin {

// What a script places: its lines of the kinds a move of the whole map acts
// on, as the script index finds them.
struct PlacedCounts {
    std::size_t positions = 0; // "Object.absolutePosition", those that name a variable too
    std::size_t area_points = 0; // "CombatArea.addAreaPoint"
    std::size_t sound_positions = 0; // "ObjectTemplate.position"

    [[nodiscard]] bool any() const noexcept { return positions + area_points + sound_positions > 0; }
    bool operator==(const PlacedCounts&) const = default;
};

struct LevelScript {
    std::string name; // as FoundScript's: its path below the folder
    std::filesystem::path path;
    // Why it cannot take part: it could not be read (as read_script_file
    // fails; nul_line for not_text), or it is larger than the level takes
    // (too_large, with its size).
    FileFailure failure = FileFailure::none;
    std::size_t nul_line = 0;
    bool too_large = false;
    std::uint64_t size = 0;
    // Its text as the file holds it, every byte: as opened, or as the level
    // last saved it or put it back; and the file as it was then, with the
    // hash of the text, which a save over it must find again.
    FileBytes bytes;
    FileIdentity read_as;
    PlacedCounts placed;
    bool takes_part = false;
    // After "Start": its new text, each line with the line break it had,
    // and what moved.
    std::optional<EditedScript> moved;

    [[nodiscard]] bool readable() const noexcept { return failure == FileFailure::none && !too_large; }
    // Whether "Start" gave it a text other than its own.
    [[nodiscard]] bool changed() const noexcept;
};

// Why "Start" stopped: the script, by its place in the list, and its line;
// and as EditedScript's, what it had read up to there.
struct LevelFailure {
    std::size_t script = 0;
    ShiftFailure failure;
    std::array<std::optional<double>, 3> echoes;
    std::optional<std::string> working_text;
};

struct LevelSaved {
    BatchSaved batch; // its messages name the scripts by their names
    std::vector<std::size_t> scripts; // those it was to write, in order; batch.failed counts in these
    // How many of them took their new text: all on success, else batch.replaced.
    std::size_t written = 0;
};

class Level {
public:
    // Whether a script of this size may be read; a window says no to one
    // its boxes could not show.
    using Fits = std::function<bool(std::uint64_t size)>;

    // Every script below the folder (find_scripts), each read whole as
    // read_script_file reads it, with the hash of its bytes. By default
    // every script that places something takes part.
    [[nodiscard]] static Level open(const std::filesystem::path& folder, const Fits& fits = {});

    // False when the folder itself could not be looked through.
    [[nodiscard]] bool opened() const noexcept { return opened_; }
    // Parts of the folder left out, and why.
    [[nodiscard]] const std::vector<FolderProblem>& problems() const noexcept { return problems_; }
    [[nodiscard]] std::span<const LevelScript> scripts() const noexcept { return scripts_; }
    [[nodiscard]] const LevelScript& script(std::size_t i) const { return scripts_.at(i); }

    // Whether the script takes part in the next "Start"; one that cannot be
    // read or places nothing never does. Every result of an earlier "Start"
    // goes: it was made for other scripts.
    void set_takes_part(std::size_t script, bool takes_part);

    // The plan applied to every script that takes part, each line keeping
    // its line break. The first script (in list order) that fails stops it,
    // and then no script keeps a result.
    [[nodiscard]] std::optional<LevelFailure> start(const ShiftPlan& plan);
    void drop_results() noexcept;
    // Whether a script holds a result of "Start".
    [[nodiscard]] bool moved() const noexcept;
    // The scripts whose result differs from their text, in list order.
    [[nodiscard]] std::vector<std::size_t> changed() const;

    // Saves every changed script over itself, all or nothing (save_texts):
    // each file must still hold what was read. A script that took its new
    // text holds it from now on, its result gone, and the text it was
    // opened with is kept for undo; once all did, every result goes.
    [[nodiscard]] LevelSaved save(const SaveHook& hook = {});
    // The scripts a save replaced since the level was opened, in list order.
    [[nodiscard]] std::vector<std::size_t> undoable() const;
    // Puts every such script back as it was opened, all or nothing, by the
    // same rules: a script another program changed since the save is not
    // written, nor is any other. Once one is put back, every result goes.
    [[nodiscard]] LevelSaved undo(const SaveHook& hook = {});

private:
    // Writes texts[i] (in pieces) over scripts_[which[i]], all or nothing.
    LevelSaved write(const std::vector<std::size_t>& which,
        const std::vector<std::vector<std::string_view>>& texts, const SaveHook& hook);
    void take_text(std::size_t script, FileBytes text);

    bool opened_ = false;
    std::vector<FolderProblem> problems_;
    std::vector<LevelScript> scripts_;
    // By script: the text it was opened with, once a save replaced it.
    std::vector<std::optional<FileBytes>> opened_texts_;
};

// The text of the pieces, joined.
[[nodiscard]] std::string joined_text(const EditedScript& edited);

} // namespace kelvadrin
