// The fixture of the script file tests, portable and per system.
#pragma once

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace kelvadrin {

class ScriptFile : public ::testing::Test {
protected:
    test::TempFolder folder_;
};

} // namespace kelvadrin
