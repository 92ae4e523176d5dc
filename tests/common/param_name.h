// Names table-driven test cases by their row number, so CTest lists short, stable names.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

struct RowName {
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return "row" + std::to_string(info.index);
    }
};

}  // namespace testing_support
