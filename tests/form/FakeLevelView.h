// A window's list of a level's scripts as the level's rules see it, with no
// toolkit: the rows as shown, the folder dialog answered by the test, and the
// errors that name a script.
#pragma once

#include "LevelView.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace kelvadrin::form::test {

class FakeLevelView : public LevelView {
public:
    std::vector<ScriptRow> rows;
    bool list_shown = false;
    std::optional<std::size_t> chosen;
    bool undo_enabled = false;
    std::deque<std::optional<FileChoice>> folders_chosen;

    void show_scripts(std::vector<ScriptRow> shown) override
    {
        rows = std::move(shown);
        list_shown = !rows.empty();
        if (!list_shown)
            chosen.reset();
    }
    void show_script(std::size_t row, const ScriptRow& script) override
    {
        ASSERT_LT(row, rows.size());
        rows[row] = script;
    }
    void choose_row(std::size_t row) override
    {
        ASSERT_LT(row, rows.size());
        chosen = row;
    }
    void enable_undo(bool enabled) override { undo_enabled = enabled; }
    std::optional<FileChoice> ask_folder_to_open() override
    {
        if (folders_chosen.empty())
            return std::nullopt;
        auto chosen_folder = folders_chosen.front();
        folders_chosen.pop_front();
        return chosen_folder;
    }

    [[nodiscard]] std::vector<std::string> counts() const
    {
        std::vector<std::string> texts;
        for (const ScriptRow& row : rows)
            texts.push_back(row.counts);
        return texts;
    }
};

} // namespace kelvadrin::form::test
