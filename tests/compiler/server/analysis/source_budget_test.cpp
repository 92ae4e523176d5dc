// The budget on the source an analysis takes in: which files of a sequence it charges, and the
// source that a memory budget leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/param_name.h"
#include "compiler/server/analysis/analysis_builder.h"
#include "compiler/server/analysis/source_budget.h"
#include "kestro_program_options.h"

namespace {

struct ChargeRow {
    const char* name;
    uint64_t limit;
    std::vector<uint64_t> sizes;
    std::vector<bool> admitted;
    uint64_t used;
};

void PrintTo(const ChargeRow& row, std::ostream* out) { *out << row.name; }

const ChargeRow kCharges[] = {
    {"all within", 100, {10, 20, 30}, {true, true, true}, 60},
    {"exactly the limit", 60, {10, 20, 30}, {true, true, true}, 60},
    {"one byte over leaves the last out", 59, {10, 20, 30}, {true, true, false}, 30},
    // A file that does not fit takes nothing: a later one that fits is still taken.
    {"a smaller file after one left out", 50, {10, 45, 1, 0}, {true, false, true, true}, 11},
    {"a first file beyond the limit", 5, {6, 1}, {false, true}, 1},
    {"empty files around one left out", 0, {0, 0, 1, 0}, {true, true, false, true}, 0},
    {"filled up exactly after a skip", 30, {25, 10, 5, 1}, {true, false, true, false}, 30},
};

class SourceBudgetCharges : public ::testing::TestWithParam<ChargeRow> {};

TEST_P(SourceBudgetCharges, TakesEachFileInTurnThatFits) {
    const ChargeRow& row = GetParam();
    compiler::SourceBudget budget(row.limit);
    std::vector<bool> admitted;
    for (uint64_t size : row.sizes) admitted.push_back(budget.admit(size));
    EXPECT_EQ(admitted, row.admitted);
    EXPECT_EQ(budget.used(), row.used);
}

INSTANTIATE_TEST_SUITE_P(Sequences, SourceBudgetCharges, ::testing::ValuesIn(kCharges),
                         testing_support::NameBy(&ChargeRow::name));

// The server alone takes the first MiBs: a budget no larger leaves no source, a larger one grows
// with it, and the default takes the largest file analysed at all.
TEST(SourceBudget, MemoryLeavesSourceBeyondTheServersOwn) {
    constexpr uint64_t kServerMiB = compiler::SourceBudget::kServerMemory >> 20;
    EXPECT_EQ(compiler::SourceBudget::sourceBytesFor(0), 0u);
    EXPECT_EQ(compiler::SourceBudget::sourceBytesFor(kServerMiB), 0u);
    EXPECT_GT(compiler::SourceBudget::sourceBytesFor(kServerMiB + 1), 0u);
    EXPECT_LT(compiler::SourceBudget::sourceBytesFor(kServerMiB + 1),
              compiler::SourceBudget::sourceBytesFor(kServerMiB + 2));
    const uint64_t byDefault = compiler::SourceBudget::sourceBytesFor(ProgramOptions::kDefaultMemoryBudget);
    EXPECT_GE(byDefault, compiler::AnalysisBuilder::kLargestAnalysedFile);
    // The memory it stands for stays within the budget.
    EXPECT_LE(compiler::SourceBudget::kServerMemory + byDefault * compiler::SourceBudget::kMemoryPerSourceByte,
              uint64_t(ProgramOptions::kDefaultMemoryBudget) << 20);
}

}  // namespace
