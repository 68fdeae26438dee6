// The fixture of the script file tests, portable and per system.
#pragma once

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kelvadrin {

namespace fs = std::filesystem;
using test::file_contents;
using test::put_file;
using test::TempFolder;

class ScriptFile : public ::testing::Test {
protected:
    TempFolder folder_;
};

} // namespace kelvadrin
