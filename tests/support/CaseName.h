// Names the rows of a parameterised table after their `name` field.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace kelvadrin::test {

struct CaseName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& row) const
    {
        return row.param.name;
    }
};

} // namespace kelvadrin::test
