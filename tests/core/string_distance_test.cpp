// Tests of the edit distance used for name suggestions.
#include "core/string_distance.h"

#include <gtest/gtest.h>

#include "common/param_name.h"

namespace {

struct DistanceCase {
    std::string a;
    std::string b;
    uint64_t distance;
};

class EditDistance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(EditDistance, Table) {
    const DistanceCase& c = GetParam();
    EXPECT_EQ(core::string::levenshteinDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(core::string::levenshteinDistance(c.b, c.a), c.distance) << "symmetric: " << c.b << " / " << c.a;
}

INSTANTIATE_TEST_SUITE_P(Cases, EditDistance,
                         ::testing::Values(DistanceCase{"flaw", "lawn", 2}, DistanceCase{"", "abc", 3},
                                           DistanceCase{"abcd", "abdc", 1}, DistanceCase{"ab", "ba", 2},
                                           DistanceCase{"abc", "abc", 0}, DistanceCase{"", "", 0},
                                           DistanceCase{"kitten", "sitting", 3},
                                           DistanceCase{"Red", "red", 1},  // case counts
                                           DistanceCase{"xabc", "xbac", 1},  // a swap past the first two positions
                                           DistanceCase{"\xC3\xA9", "e", 2}),  // bytes, not code points
                         testing_support::NameBy(&DistanceCase::a, &DistanceCase::b));

}  // namespace
