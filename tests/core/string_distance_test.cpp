// Tests of the edit distance used for name suggestions, of the distance within a bound and of the
// search of a set of names for the nearest ones, both against the plain distance over every name.
#include "core/string_distance.h"

#include <gtest/gtest.h>

#include <random>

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

// Texts for the comparisons against the plain distance: short ones over a few bytes, so that
// near names, ties and repeats are common, with upper and lower case, UTF-8 sequences of two and
// three bytes and the empty text.
class TextMaker {
public:
    explicit TextMaker(uint32_t seed) : m_random(seed) {}

    std::string text(size_t longest) {
        static const char* const kPieces[] = {"a", "b", "c", "A", "B", "_", "1", "\xC3\xA9", "\xC3\x89", "\xE2\x82\xAC"};
        std::string made;
        const size_t pieces = std::uniform_int_distribution<size_t>(0, longest)(m_random);
        for (size_t i = 0; i < pieces; ++i) made += kPieces[pick(std::size(kPieces))];
        return made;
    }
    // A text one to three edits away from `from`.
    std::string near(std::string from) {
        const size_t edits = 1 + pick(3);
        for (size_t i = 0; i < edits; ++i) {
            const size_t at = from.empty() ? 0 : pick(from.size());
            switch (pick(4)) {
            case 0: from.insert(at, 1, "abcA"[pick(4)]); break;
            case 1: if (!from.empty()) from.erase(at, 1); break;
            case 2: if (!from.empty()) from[at] = "abcB"[pick(4)]; break;
            default: if (at + 1 < from.size()) std::swap(from[at], from[at + 1]); break;
            }
        }
        return from;
    }
    size_t pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(m_random); }

private:
    std::mt19937 m_random;
};

TEST(EditDistanceWithin, IsThePlainDistanceUpToTheBound) {
    TextMaker maker(7);
    for (int round = 0; round < 20000; ++round) {
        const std::string a = maker.text(8);
        const std::string b = round % 2 ? maker.near(a) : maker.text(8);
        const uint64_t distance = core::string::levenshteinDistance(a, b);
        for (const uint64_t bound : {uint64_t{0}, uint64_t{1}, uint64_t{2}, uint64_t{4}, a.size() / 2, uint64_t{30},
                                     UINT64_MAX}) {
            const uint64_t expected = distance <= bound ? distance : bound + 1;
            ASSERT_EQ(core::string::levenshteinDistanceWithin(a, b, bound), expected)
                << "'" << a << "' / '" << b << "' within " << bound;
        }
    }
}

// The search that measures every entry, in entry order, keeping those at the best distance so far
// (which starts at the bound): what the nearest-name search must give.
core::string::NearNames::Nearest measureEvery(const std::vector<std::string>& names, const std::string& wanted,
                                              uint64_t bound, const std::function<bool(uint32_t)>& accept) {
    core::string::NearNames::Nearest result;
    result.distance = bound;
    for (uint32_t entry = 0; entry < names.size(); ++entry) {
        if (accept && !accept(entry)) continue;
        const uint64_t distance = core::string::levenshteinDistance(wanted, names[entry]);
        if (distance < result.distance) {
            result.distance = distance;
            result.entries.clear();
        }
        if (distance == result.distance) result.entries.push_back(entry);
    }
    return result;
}

TEST(NearNames, FindsWhatMeasuringEveryNameFinds) {
    TextMaker maker(11);
    for (int set = 0; set < 300; ++set) {
        std::vector<std::string> names;
        core::string::NearNames index;
        const size_t count = maker.pick(60);
        for (size_t i = 0; i < count; ++i) {
            // Repeats and near names of earlier ones, besides fresh names.
            const size_t kind = maker.pick(4);
            names.push_back(names.empty() || kind == 0 ? maker.text(10)
                            : kind == 1                ? names[maker.pick(names.size())]
                                                       : maker.near(names[maker.pick(names.size())]));
            ASSERT_EQ(index.add(names.back()), i);
        }
        ASSERT_EQ(index.size(), names.size());
        for (int query = 0; query < 40; ++query) {
            const std::string wanted =
                names.empty() || query % 3 == 0 ? maker.text(10) : maker.near(names[maker.pick(names.size())]);
            const uint32_t skip = static_cast<uint32_t>(maker.pick(4));
            const std::function<bool(uint32_t)> filters[] = {
                {}, [skip](uint32_t entry) { return entry % 4 != skip; }, [](uint32_t) { return false; }};
            for (const uint64_t bound : {wanted.size() / 2, uint64_t{0}, uint64_t{3}, UINT64_MAX}) {
                for (const auto& accept : filters) {
                    const auto expected = measureEvery(names, wanted, bound, accept);
                    const auto found = index.nearest(wanted, bound, accept);
                    ASSERT_EQ(found.entries, expected.entries) << "'" << wanted << "' within " << bound;
                    if (!expected.entries.empty()) {
                        ASSERT_EQ(found.distance, expected.distance) << "'" << wanted << "'";
                    }
                }
            }
        }
    }
}

TEST(NearNames, EdgesOfTheSet) {
    core::string::NearNames index;
    EXPECT_TRUE(index.nearest("abc", 5).entries.empty());  // no names
    index.add("");
    index.add("Red");
    index.add("red");
    index.add("red");
    // Only an empty wanted name is near the empty name (the bound is half its length).
    EXPECT_EQ(index.nearest("", 0).entries, std::vector<uint32_t>{0});
    // Case counts; a name filed twice is two entries, both given.
    EXPECT_EQ(index.nearest("red", 1).entries, (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(index.nearest("xed", 1).entries, (std::vector<uint32_t>{1, 2, 3}));  // a tie across case
    EXPECT_EQ(index.nearest("xed", 1).distance, 1u);
    // A rejected entry neither counts nor lowers the best distance.
    EXPECT_EQ(index.nearest("red", 3, [](uint32_t entry) { return entry < 2; }).entries,
              (std::vector<uint32_t>{1}));
    index.clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_TRUE(index.nearest("red", 3).entries.empty());
}

}  // namespace
